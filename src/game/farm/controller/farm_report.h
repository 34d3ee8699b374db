#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/core/date_time.h"
#include "game/data/records/bonuses.h"
#include "game/data/records/contests.h"
#include "game/data/records/farm.h"
#include "game/data/records/quests.h"
#include "game/data/records/shop.h"
#include "game/data/records/sweepstakes.h"
#include "game/data/user_status.h"

namespace grelo {

struct WeatherForecastInfo {
    std::string date{};
    WeatherEnum forecast = WeatherEnum::Sunny;
};

/// What the server has told the farm screen, beyond what goes into the stores.
struct FarmReport {
    // The farm on show

    /// Its owner.
    UserStatus userData;
    std::vector<FarmOwnerUser> farmOwnerList;
    FarmOwnerCouple farmOwnerCouple;
    bool isFriend = false;
    bool isSpouse = false;
    bool isFavoriteFarm = false;
    FarmContestInfo farmContestInfo{.contestId = -1};
    std::string farm_update_dttm;
    /// When the farm arrived, by the device's clock.
    DateTime farmRequestTime;
    /// Today first.
    std::vector<WeatherForecastInfo> weatherInfoList;
    /// Midnight has passed since the farm arrived.
    bool weatherChangeFlag = false;
    int farmFieldLevelPrice = 0;

    // Badges
    int commonBBSNewReply = 0;
    int friendProposalNum = 0;
    bool isActiveGachaSpeech = false;

    // What waits for the entry checks
    std::vector<LoginBonusInfo> loginBonusList;
    std::optional<ComebackBonusInfo> comebackBonusInfo;
    /// Empty for none.
    std::map<int, UserDailyPack> dailyPackResult;
    std::vector<ResultSweepstakes> resultSweepstakesList;
    QuestInfo questInfo;
    int noticeId = -1;
    int noticeYet = -1;
    int privateNoticeId = -1;
    bool isDispReviewGuide = false;
    TyphoonInfo typhoonInfo;
    /// No reply fills it yet.
    std::vector<MachicomInfo> machicomList;

    // What the last action brought
    std::int64_t rewardExperience = 0;
    std::int64_t m_kExp = 0;
    std::int64_t m_friendshipUpNum = 0;
    /// One row for each crop and rank.
    std::vector<CropHarvstInfo> cropHarvstInfoList;
    std::vector<CropBirdInfo> cropBirdInfoList;
    /// The cells whose land level rose.
    std::vector<int> troutLevelIdxs;

    /// The weather now in force.
    WeatherEnum getWeatherEnum() const;
};

} // namespace grelo
