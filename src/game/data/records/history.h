/*
 * Declares the records behind the history, present and gold-spending lists. Each setter appends
 * rows to a list that the caller owns and does not clear it first. A ConsumeLogInfo reuses the
 * shop, gacha and lottery records as optional attachments, so those headers are needed in full
 * here.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/data/kinds.h"
#include "game/data/records/gacha.h"
#include "game/data/records/shop.h"
#include "game/data/records/sweepstakes.h"
#include "game/data/reply.h"

namespace grelo {

/// One line of the player's history.
struct UserHistory {
    int sendUserId = -1; ///< The user it is about, or -1.
    std::string text;
    std::string dttm = epochDttm;

    void describe(Fields& f);
};

void setUserHistory(std::vector<UserHistory>& list, const Json& rows);

/// A present received or sent.
struct PresentInfo {
    std::int64_t idx = 0;
    int userId = -1; ///< The other user, or -1.
    ItemKind kind = ItemKind::Crop;
    int itemId = 0;
    int num = 0;
    std::string dttm = epochDttm;

    void describe(Fields& f);
};

// Neither function marks the direction in the record, so a caller that needs it has to keep the
// two lists apart.
void setReceivedPresent(std::vector<PresentInfo>& list, const Json& rows);
void setPresented(std::vector<PresentInfo>& list, const Json& rows);

// A log row's type is read into this enum, so the numbers must match those in the replies. Just
// SHOP_PRODUCT, GACHA_PRODUCT, GACHA_STEP and LOTTERY_APPLY lead to an attachment.
enum class ConsumeType {
    None = 0,
    SHOP_PRODUCT = 10,
    GACHA_PRODUCT = 20,
    GACHA_STEP = 21,
    AP_RECOVERY = 30,
    FARM_LEVEL_UP = 40,
    FRIEND_SPACE_UPGRADE = 50,
    HOUSE_UPGRADE = 60,
    ITEM_CAPACITY_EXTENSION = 70,
    FARM_FIELD_EXTENSION = 80,
    CONTEST_TICKET = 90,
    CONTEST_SERIOUS_YELL = 91,
    DEC_DIVORCE = 110,
    LOTTERY_APPLY = 130,
    CHANGE_NAME = 140,
};

/// One spending of gold. Its type decides which attachment it may have.
struct ConsumeLogInfo {
    std::int64_t idx = 0;
    int userId = -1;
    ItemKind kind = ItemKind::Crop;
    int itemId = 0;
    ConsumeType type = ConsumeType::None;
    int param_0 = 0;
    int param_1 = 0;
    int param_2 = 0;
    int amount = 0;
    std::string dttm = epochDttm;
    // A freshly read row has at most one of these four set, and none when it carried no info
    // object. Test the optional before use, as the type alone does not prove that it is there.
    std::optional<ShopProduct> shopProductInfo;
    std::optional<GachaProductInfo> gachaProductInfo;
    std::optional<GachaStepData> gachaStepData;
    std::optional<SweepInfo> sweepInfo;

    void describe(Fields& f);
    void afterRead(const Json& row);
};

void setConsumeLog(std::vector<ConsumeLogInfo>& list, const Json& rows);

} // namespace grelo
