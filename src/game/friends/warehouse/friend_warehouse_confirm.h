#pragma once

#include "game/data/kinds.h"
#include "game/data/screen_kinds.h"
#include "game/home/items/warehouse_link.h"
#include "game/ui/kit/popup.h"

namespace grelo {

/// What one cell of a friend's warehouse is: its name (a long press copies it), its pictures, one for each pattern
/// of an avatar item, its value and its explanation. From the picture book it says where the item is had now, and
/// leads there. It sends nothing; the warehouse makes it and opens it:
///
///     confirm->setItem(id, tab, num, locked, rank, false, ObtainableID::None, -1);
///     confirm->open();
class FriendWarehouseConfirm final : public Popup {
public:
    FriendWarehouseConfirm();

    /// Before `open`. `source` and `gachaId` matter only in the picture book.
    void setItem(int itemId, WarehouseKind wareKind, int itemNum, bool isLock, CropRankEnum cropRank,
                 bool isPictureBook, ObtainableID source, int gachaId);
    /// A picture-book avatar item, with where it is had from the item dictionary: none without an entry.
    void setItemNonPrams(int itemId, int itemNum, bool isLock);

    /// What is shown.
    int itemId() const { return m_itemId; }
    WarehouseKind wareKind() const { return m_wareKind; }
    ObtainableID currentSource() const { return m_currentSource; }
    int gachaId() const { return m_gachaId; }

private:
    void InitView(const View& view) override;
    bool menuReturns() const override { return shortMenuActiveFlag_; }
    void OnYes();
    void OnNo();

    int m_itemId = 0;
    WarehouseKind m_wareKind = WarehouseKind::Crop;
    int m_itemNum = 0;
    bool m_lockFlg = false;
    CropRankEnum m_cropRank = CropRankEnum::Seed;
    bool pictureBook_ = false;
    ObtainableID m_currentSource = ObtainableID::None;
    int m_gachaId = -1;
    bool shortMenuActiveFlag_ = false;
};

} // namespace grelo
