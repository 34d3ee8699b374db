#pragma once

#include <vector>

#include "game/data/records/holdings.h"
#include "game/farm/actions/action_menu.h"

namespace grelo {

class Crop;

/// The list of held support items that work on crops.
class ActionMenuItem final : public ActionMenu {
public:
    explicit ActionMenuItem(MainFarmBase& farm);

    /// The crop answers Yes and the close button.
    void openFor(Crop& crop);

private:
    std::size_t collect() override;
    void fillCell(GUI3DTextureBase& cell, std::size_t index) override;
    std::string emptyText() const override;
    void OnListTap(int itemId);

    std::vector<UserItem> itemList;
};

} // namespace grelo
