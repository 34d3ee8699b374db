#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/data/kinds.h"
#include "game/data/reply.h"

namespace grelo {

/// One reward or price.
struct ItemInfo {
    ItemKind kind = ItemKind::Crop;
    int id = 0;
    int num = 0;

    void describe(Fields& f);
};

void setItemInfo(std::vector<ItemInfo>& list, const Json& rows);

/// What the sale of one kind of item brought.
struct SellInfo {
    int id = 0;
    int num = 0;
    std::int64_t price = 0;

    void describe(Fields& f);
};

using ObjectSellInfo = SellInfo;
using AvatarSellInfo = SellInfo;
using InteriorSellInfo = SellInfo;
using SupportItemSellInfo = SellInfo;

void setObjectSellInfo(std::vector<ObjectSellInfo>& list, const Json& rows);
void setAvatarSellInfo(std::vector<AvatarSellInfo>& list, const Json& rows);
void setInteriorSellInfo(std::vector<InteriorSellInfo>& list, const Json& rows);
void setSupportItemSellInfo(std::vector<SupportItemSellInfo>& list, const Json& rows);

struct CropSellInfo {
    int id = 0;
    CropRankEnum rank = CropRankEnum::B;
    int num = 0;
    std::int64_t price = 0;

    void describe(Fields& f);
};

void setCropSellInfo(std::vector<CropSellInfo>& list, const Json& rows);

/// A present waiting in the gift box.
struct UserGift {
    std::int64_t idx = 0;
    int sendUId = -1; ///< -1 when no user sent it.
    ItemKind kind = ItemKind::Crop;
    int itemId = 0;
    int num = 0;
    std::string explain;
    std::string limitDttm = epochDttm;
    /// Bought or earned: it never lapses, so its expiry is no deadline for the player.
    bool kept = false;

    void describe(Fields& f);
};

/// A valuable kept in the gift box.
struct UserSavedItem {
    int idx = 0;
    ItemKind kind = ItemKind::Crop;
    int itemId = 0;
    int num = 0;
    std::string text;

    void describe(Fields& f);
};

} // namespace grelo
