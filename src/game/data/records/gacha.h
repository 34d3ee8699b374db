#pragma once

#include <string>
#include <vector>

#include "game/data/kinds.h"
#include "game/data/records/outfit.h"
#include "game/data/reply.h"

namespace grelo {

/// What the draw options of both kinds of gacha have in common.
struct GachaDrawOption {
    int gachaId = 0;
    int subId = 0;
    std::string name;
    int paymentType = 0; ///< 0 money, anything else gold.
    int price = 0;
    int prizeNum = 0;
    int algt = 0;            ///< 1 or more when all-gacha tickets can pay for it.
    int confirmedRarity = 0; ///< Guaranteed for confirmedItemNum of the drawn items.
    int confirmedItemNum = 0;
    bool isIncreaseConfirm = false; ///< The guarantee rises with repeated draws.
    int multiGachaNextExeCnt = 1;

    void describe(Fields& f);
    void afterRead(const Json& row);
};

/// A draw option of a product gacha.
struct GachaProductInfo : GachaDrawOption {
    int id = 0;
    int limitType = 0;
    int limitNum = 0;
    int buyAble = 0; ///< Draws still allowed when limitType is above 0.
    std::string stDttm;
    std::string edDttm;

    void describe(Fields& f);
};

/// A draw option of a step-up gacha.
struct GachaStepData : GachaDrawOption {
    int step = 0;
    int fontImgId = -1;
    int topImgId = -1;

    void describe(Fields& f);
};

void setGachaProductInfo(std::vector<GachaProductInfo>& list, const Json& rows);
void setGachaProductInfo(GachaProductInfo& info, const Json& block);
void setGachaStepData(std::vector<GachaStepData>& list, const Json& rows);
void setGachaStepData(GachaStepData& info, const Json& block);
void setGachaMaxStepData(int& maxStep, const Json& block);

/// One running gacha.
struct GachaInfo {
    static constexpr int productType = 0;
    static constexpr int stepUpType = 1;

    int id = 0;
    std::string name;
    int type = productType;
    std::string stDttm;
    std::string edDttm;
    std::string text;
    AvatarSexEnum sex = AvatarSexEnum::None;
    GachaSpecialKind special = GachaSpecialKind::Normal;
    int interiorSampleId = -1;
    int periodId = 0;
    UserWearAvatar outfit; ///< Worn by the sample avatar.
    int outfit_id = -1;
    int hideEmpty = 0;
    int ticketId = 0;
    int imageVersion = -1;
    bool URPrize = false;
    int shareFlg = 0; ///< Negative when there is no picture to share.
    std::string shareImgPath;

    // Of a product gacha
    int ticketNum = 0;
    std::vector<GachaProductInfo> productList;

    // Of a step-up gacha
    int loopLimitType = 0;
    int loopLimitNum = 0;
    int step = 0;
    int max_step = 0;
    int loopCnt = 0;
    std::vector<GachaStepData> stepDataList;
    int fontImgId = -1;
    int topImgId = -1;

    void describe(Fields& f);
    void afterRead(const Json& row);
};

void setGachaInfo(std::vector<GachaInfo>& list, const Json& rows);

/// One drawn item.
struct GachaResultInfo {
    ItemKind itemKind = ItemKind::Crop;
    int itemId = 0;
    int num = 0;
    Raritykind rarity = Raritykind::Normal;
    int newFlag = 0;
    int idx = 0; ///< Names the item when it is sold back.

    void describe(Fields& f);
};

void setGachaResultInfo(std::vector<GachaResultInfo>& list, const Json& rows);

/// A recent winner.
struct GachaLogInfo {
    int userId = 0;
    int gachaId = 0;
    Raritykind rarity = Raritykind::Normal;
    ItemKind itemKind = ItemKind::Avatar;
    int itemId = 0;
    int num = 0;
    std::string createDttm;

    void describe(Fields& f);
};

void setGachaLogInfo(std::vector<GachaLogInfo>& list, const Json& rows);

/// An item in slot `x` of the sample room `id`.
struct GachaInteriorSampleInfo {
    int id = 0;
    int x = 0;
    int itemId = 0;

    void describe(Fields& f);
};

void setGachaInteriorSampleInfo(std::vector<GachaInteriorSampleInfo>& list, const Json& rows);

struct GachaPrizeInfo {
    ItemKind kind = ItemKind::Crop;
    int id = 0;
    int num = 0;
    Raritykind rarity = Raritykind::Normal;
    int priority = 0;
    std::string rate = "0"; ///< Shown as the server wrote it.
    std::string newStDttm;
    std::string newEdDttm;
    int no = 0; ///< Its place in the reply.
    int haveNum = 0;

    void describe(Fields& f);
};

void setGachaPrizeInfo(std::vector<GachaPrizeInfo>& list, const Json& rows);

/// The draw rate of one rarity.
struct GachaRarityInfo {
    std::string rate = "0";
    Raritykind rarity = Raritykind::Normal;
    bool isContainsURinSSR = false;

    void describe(Fields& f);
    void afterRead(const Json& row);
};

void setGachaRarityInfo(std::vector<GachaRarityInfo>& list, const Json& rows);

} // namespace grelo
