#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/data/kinds.h"
#include "game/data/records/outfit.h"
#include "game/data/reply.h"

namespace grelo {

enum class ZazazoEntryUnitKind { Single, Couple };

/// An avatar contest.
struct ZazazoInfo {
    int id = 0;
    std::string name;
    int type = 0; ///< 3 for a mascot contest.
    int rankingId = 0;
    int entryItemId = 0;
    int entryAtr = 0; ///< The sense needed to enter.
    ZazazoEntryUnitKind entryUnit = ZazazoEntryUnitKind::Single;
    std::string stDttm;
    std::string edDttm;
    std::string entryStDttm;
    std::string entryEdDttm;
    std::string voteStDttm;
    std::string voteEdDttm;

    void describe(Fields& f);
};

void setZazazoInfo(ZazazoInfo& info, const Json& block);

/// An entrant or a voter.
struct ZazazoEntryUserInfo {
    int userId = 0;
    std::string name;
    SexEnum sex = SexEnum::Man;
    UserWearAvatar wearAvatar;
    int coupleIdx = 0;
    PartEnum part = PartEnum::None;
    bool entry = true;
    int score = 0;
    int limit = 0; ///< The player's yell state for this entrant.
    std::int64_t friendship = 0;
    std::string lastLoginDttm;
    int DLFinish = 0;

    void describe(Fields& f);
    void afterRead(const Json& row);
};

void setZazazoEntryUserInfo(std::vector<ZazazoEntryUserInfo>& list, const Json& rows);
/// Merges the friendships into the entrants already read, and adds none.
void setZazazoEntryUserFriendshipInfo(std::vector<ZazazoEntryUserInfo>& entrants, const Json& rows);

/// An entered couple. The voting screen derives friendship and login time from its members.
struct ZazazoEntryCoupleInfo {
    int coupleIdx = -1;
    int score = -1;
    int limit = -1;
    std::int64_t friendship = 0;
    std::string lastLoginDttm;

    void describe(Fields& f);
};

void setZazazoEntryCoupleInfo(std::vector<ZazazoEntryCoupleInfo>& list, const Json& rows);

/// A paid yell that is worth `score` ordinary ones.
struct SeriousYellInfo {
    int score = 0;
    int price = 0;
    int id = 0; ///< The chosen row of the ranking costs.

    void describe(Fields& f);
};

void setSeriousYellInfo(SeriousYellInfo& info, const Json& block);

/// The contest of the farm on show.
struct FarmContestInfo {
    int contestId = 0; ///< Its holder stores -1 while none runs.
    int ticket = 0;
    int ticketPrice = 0;
    int day_ticket = 10;
    int score = 0;
    int limit = 0;

    void describe(Fields& f);
};

void setFarmContestInfo(FarmContestInfo& info, const Json& block);

/// The contest of the room on show.
struct InteriorContestInfo : FarmContestInfo {
    SeriousYellInfo seriousYellInfo;
};

/// Keeps the serious yell, which has a block of its own.
void setInteriorContestInfo(InteriorContestInfo& info, const Json& block);

} // namespace grelo
