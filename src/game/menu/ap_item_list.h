#pragma once

#include <vector>

#include "game/data/records/holdings.h"
#include "game/ui/kit/pick_list.h"

namespace grelo {

class Json;
class ShortMenuMain;

/// The held items that recover AP. A tap on one asks how many to use.
class ShortMenuApRecItemList final : public PickList {
public:
    explicit ShortMenuApRecItemList(ShortMenuMain& menu);

    /// Fetches the held items, and opens the list once they are there.
    void getServerItem();
    /// Ends the whole recovery.
    void close();

private:
    std::size_t collect() override;
    void fillCell(GUI3DTextureBase& cell, std::size_t index) override;
    std::string emptyText() const override;
    void OnEnd() override;

    void getRequestAvatarItem(const Json& reply);
    void OnListTap(int itemId, int held);

    ShortMenuMain& parentBase_;
    std::vector<UserItem> itemList_;
};

} // namespace grelo
