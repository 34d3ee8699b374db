#pragma once

#include <vector>

#include "game/data/records/holdings.h"
#include "game/farm/actions/action_menu.h"

namespace grelo {

class Field;

/// The list of held seeds.
class ActionMenuCrop final : public ActionMenu {
public:
    explicit ActionMenuCrop(MainFarmBase& farm);

    /// The field answers Yes, the close button and the button that turns it back into flat land.
    void openFor(Field& field);

private:
    std::size_t collect() override;
    void fillCell(GUI3DTextureBase& cell, std::size_t index) override;
    std::string emptyText() const override;
    void onPageShown() override;
    void onDeclined() override;
    void OnListTap(int cropId);

    std::vector<UserHaveCrop> itemList;
    Handle<Node> tutoCursor;
};

} // namespace grelo
