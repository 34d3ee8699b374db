#pragma once

#include <string>
#include <vector>

#include "game/data/kinds.h"
#include "game/data/records/items.h"
#include "game/data/reply.h"

namespace grelo {

/// What one step of a login bonus gives.
struct LoginBonusItemInfo {
    ItemKind kind = ItemKind::Crop;
    int id = 0;
    int num = 0;
    int cond = 0; ///< The step.

    void describe(Fields& f);
};

void setLoginBonusItemInfo(std::vector<LoginBonusItemInfo>& list, const Json& rows);

/// One login bonus campaign.
struct LoginBonusInfo {
    static constexpr int totalDays = 1, consecutiveDays = 2, calendar = 3;

    int type = 0;
    std::string name;
    std::string text;
    std::string stDttm;
    std::string edDttm;
    std::vector<ItemInfo> thisItems;
    std::vector<ItemInfo> nextItems;
    std::vector<LoginBonusItemInfo> lists;
    int step = 0;

    void describe(Fields& f);
};

void setLoginBonusInfo(std::vector<LoginBonusInfo>& list, const Json& rows);

struct ComebackBonusInfo {
    int id = 0;
    std::string name;
    int notice_id = 0;
    int distance_date = 0;

    void describe(Fields& f);
};

void setComebackBonusInfo(ComebackBonusInfo& info, const Json& block);

/// A campaign that is open for code entry.
struct SerialCampaign {
    int id = 0;
    std::string name;
    int codeLength = 0;
    std::string imagePath;
    std::string text;
    std::string acceptStDttm;
    std::string acceptEdDttm;
    int status = 0; ///< 1 closes code entry.
    std::string lockOutDttm;
    int receiptRem = 0; ///< Redemptions left, negative when they are not counted.
    std::vector<ItemInfo> itemList;

    void describe(Fields& f);
};

void setSerialCampaign(std::vector<SerialCampaign>& list, const Json& rows);

} // namespace grelo
