#pragma once

#include <vector>

#include "game/data/records/items.h"
#include "game/ui/kit/view.h"

namespace grelo {

/// A campaign's rewards, one at a time, with arrows and "2/3" to page through them. The code entry and the success
/// pop-up show it alike.
class RewardPreview final : public Component {
public:
    /// Places itself in `view`'s box, which is the window.
    RewardPreview(const View& view, std::vector<ItemInfo> rewards);

    int page() const { return pageNow; }
    int pageCount() const { return static_cast<int>(rewards_.size()); }

private:
    void OnArrow(int step);
    void setItem();

    View view_;
    std::vector<ItemInfo> rewards_;
    int pageNow = 0;

    Handle<GUI3DTextureBase> itemBase;
    View picture_;
    Handle<GUI3DTextBase> itemName;
    Handle<GUI3DTextBase> itemNum;
    Handle<GUI3DTextBase> itemExplain;
    Handle<GUI3DTextureBase> pageDown;
    Handle<GUI3DTextureBase> pageUp;
    Handle<GUI3DTextBase> pageObj;
};

} // namespace grelo
