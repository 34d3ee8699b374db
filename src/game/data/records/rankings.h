#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/data/kinds.h"
#include "game/data/records/items.h"
#include "game/data/reply.h"
#include "game/data/screen_kinds.h"

namespace grelo {

enum class RankingInfoKind { Avatar = 0, None = 1, Interior = 2, Mascot = 4, Super = 5 };

/// A ranking that repeats period after period.
struct RankingRegularInfo {
    int id = 0;
    std::string name;
    std::string imagePath;
    int imageVersion = -1;
    std::string stDttm;
    std::string edDttm;
    int interval = 0;    ///< 0 for a ranking without periods.
    bool reward = false; ///< A reward waits for the player.
    bool entried = false;

    void describe(Fields& f);
};

/// An event ranking or a contest.
struct RankingSpecialInfo {
    int id = 0;
    RankingInfoKind kind = RankingInfoKind::Avatar;
    std::string name;
    std::string imagePath;
    int imageVersion = -1;
    std::string stDttm;
    std::string edDttm;
    std::string resDttm;
    int status = 0;    ///< 2 once the results are out.
    int zazazoId = -1; ///< The contest behind it, or -1.
    bool reward = false;
    bool entried = false;

    void describe(Fields& f);
};

using RankingSuperInfo = RankingSpecialInfo;

struct RankingMascotInfo {
    int id = 0;
    std::string name;
    std::string imagePath;
    int imageVersion = -1;
    std::string stDttm;
    std::string edDttm;
    std::string resDttm;
    int status = 0;    ///< 2 once the results are out.
    int zazazoId = -1; ///< The contest behind it, or -1.

    void describe(Fields& f);
};

void setRankingRegularInfo(std::vector<RankingRegularInfo>& list, const Json& rows);
void setRankingSpecialInfo(std::vector<RankingSpecialInfo>& list, const Json& rows);
void setRankingSuperInfo(std::vector<RankingSuperInfo>& list, const Json& rows);
void setRankingMascotInfo(std::vector<RankingMascotInfo>& list, const Json& rows);

/// The header of a regular ranking's standings.
struct RankingRegularData {
    std::string name;
    int unit = 0; ///< 0 ranks players, 1 couples.
    std::string stDttm;
    std::string edDttm;
    int status = 0;
    int prevStatus = 0;
    int interval = 0;

    void describe(Fields& f);
};

/// The header of any other ranking's standings.
struct RankingSpecialData {
    std::string name;
    int unit = 0;
    std::string stDttm;
    std::string edDttm;
    int status = 0;
    RankingInfoKind kind = RankingInfoKind::None;
    int zazazoId = -1;

    void describe(Fields& f);
};

void setRankingRegularData(RankingRegularData& info, const Json& block);
void setRankingSpecialData(RankingSpecialData& info, const Json& block);

/// One line of the standings.
struct RankingUserResult {
    int rank = 0;
    std::int64_t score = 0;
    std::string name;
    int userId = -1;

    void describe(Fields& f);
};

struct RankingCoupleResult {
    int rank = 0;
    std::int64_t score = 0;
    std::string name0;
    std::string name1;
    int userId0 = -1;
    int userId1 = -1;

    void describe(Fields& f);
};

void setRankingUserResult(std::vector<RankingUserResult>& list, const Json& rows);
void setRankingCoupleResult(std::vector<RankingCoupleResult>& list, const Json& rows);

/// The standings of one "ranking.ranking" reply.
struct RankingStandings {
    /// The header of a standing ranking, or of any other; a reply without one leaves the last.
    RankingRegularData regular;
    RankingSpecialData special;
    std::vector<RankingUserResult> users;
    std::vector<RankingCoupleResult> couples;

    /// Reads the header of `family`'s kind and then the rows of the kind that its `unit` names: players for 0,
    /// couples for 1, none for any other.
    void read(RankingRSKind family, const Json& reply);
    int unit(RankingRSKind family) const;
};

/// One prize tier.
struct RankingReward {
    int rank = 0;
    std::vector<ItemInfo> items;

    void describe(Fields& f);
};

void setRankingReward(std::vector<RankingReward>& list, const Json& rows);

/// The player's result.
struct RankingResultInfo {
    int rank = 0;
    std::int64_t score = 0;

    void describe(Fields& f);
};

/// The ranking of that result.
struct RankingSimpleData {
    std::string name;
    std::string stDttm;
    std::string edDttm;

    void describe(Fields& f);
};

void setRankingResultInfo(RankingResultInfo& info, const Json& block);
void setRankingSimpleData(RankingSimpleData& info, const Json& block);

/// A past result.
struct RankingRegularResultItemInfo {
    int id = 0;
    int status = 0;
    int rank = 0;
    std::int64_t score = 0;
    std::string name;

    void describe(Fields& f);
};

struct RankingSpecialResultItemInfo {
    int id = 0;
    int status = 0;
    int rank = 0;
    std::int64_t score = 0;
    bool end = false;
    std::string name;

    void describe(Fields& f);
};

void setRankingRegularResultItemInfo(std::vector<RankingRegularResultItemInfo>& list, const Json& rows);
void setRankingSpecialResultItemInfo(std::vector<RankingSpecialResultItemInfo>& list, const Json& rows);

} // namespace grelo
