#pragma once

#include "game/home/items/warehouse_link.h"
#include "game/ui/kit/popup.h"

namespace grelo {

struct ItemPopups;

/// Shows one held item, with its value or count, and hands it to the pop-up that sells or uses it. In the avatar
/// picture book it leads to where the item can be had.
class ItemInfoPopup final : public Popup {
public:
    explicit ItemInfoPopup(ItemPopups& popups);

    /// Opens it. `kind` tells a gacha ticket from the support items of its tab.
    void setItem(int itemId, WarehouseKind tab, int itemNum, bool isLock, CropRankEnum rank, ItemKind kind);
    void setPictureBookItem(int itemId, int itemNum, ObtainableID source, int gachaId);

private:
    void InitView(const View& view) override;
    void addActions(const View& view);
    bool menuReturns() const override { return shortMenuActiveFlag_; }
    void OnYes();
    void OnNo();

    ItemPopups& popups_;
    int itemId_ = 0;
    WarehouseKind wareKind_ = WarehouseKind::Crop;
    int itemNum_ = 0;
    bool lockFlg_ = false;
    CropRankEnum cropRank_ = CropRankEnum::Seed;
    ItemKind kind_ = ItemKind::Crop;
    bool pictureBook_ = false;
    ObtainableID currentSource_ = ObtainableID::None;
    int gachaId_ = -1;
    bool shortMenuActiveFlag_ = false;
};

} // namespace grelo
