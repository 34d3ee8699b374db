#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "localserver/core/call.h"

// The avatar and room contests. The farm contests (ids 1 and 2) live with the farm. Every contest keeps its standing
// in the one table `contest_scores (contest, entrant, score)`, where the entrant is a user id, or a couple id in a
// couple contest; the standings read it from there.
namespace grelo::server {

enum class ContestUnit { Single, Couple };

inline constexpr int kSingleAvatarContest = 201;
inline constexpr int kCoupleAvatarContest = 202;
inline constexpr int kMascotContest = 203;
/// The headline contest, open to every farmer.
inline constexpr int kSuperCupContest = 204;
/// Every user's room takes part.
inline constexpr int kRoomContest = 301;

struct AvatarContest {
    int id;
    const char* name;
    /// 3 is a mascot contest.
    int type;
    ContestUnit unit;
    /// The avatar item that the entry asks to be worn, 0 for none, and the sense needed.
    int entryItemId;
    int entryAtr;
};

/// Null for any other id, the room contest's included.
const AvatarContest* findAvatarContest(int id);
/// The avatar contests and then the room contest.
bool isOwnedContest(int id);

struct ContestPeriod {
    Time start = 0;
    /// The end of voting and of the contest.
    Time finish = 0;
    Time entryStart = 0;
    Time entryFinish = 0;
    /// The period before, whose results stay out while this one runs; 0 before the first comes round again.
    Time previousStart = 0;
    Time previousFinish = 0;
    bool runs(Time now) const { return start <= now && now < finish; }
    bool takesEntries(Time now) const { return entryStart <= now && now < entryFinish; }
};
ContestPeriod contestPeriod(Call& call, int contest);

/// The user's entrant: the user, or the user's couple in a couple contest; nothing without one.
std::optional<int> entrantOf(Call& call, int contest, UserId user);
bool hasEntered(Call& call, int contest, int entrant);
void enterContest(Call& call, int contest, int entrant);
std::vector<UserId> membersOfEntrant(Call& call, int contest, int entrant);

/// Tickets of the day, which every contest gives afresh each day.
std::int64_t contestTickets(Call& call, int contest);
void changeContestTickets(Call& call, int contest, std::int64_t change);
/// How far the caller's tickets of a contest today stand from the day's own: what may lie on the right clock's day
/// counts in it (`countingDays`).
std::int64_t dayTicketsChanged(Call& call, int contest);
/// The yells of `user` for `entrant` today, on the right clock's day likewise, and one more.
std::int64_t dayYells(Call& call, UserId user, int contest, int entrant);
void addDayYell(Call& call, UserId user, int contest, int entrant);
inline constexpr int kContestTicketPrice = 3;
inline constexpr int kContestDayTickets = 5;

/// "contest.vote" for the contests above.
void voteInContest(Call& call);
/// What a rewarded yell brings the caller: marriage experience, and `friendship` with each member who is a friend.
void rewardYell(Call& call, const std::vector<UserId>& members, std::int64_t friendship);

/// The "contest" and "serious_yell_info" blocks of a user card: the room contest.
void describeRoomContest(Call& call, UserId owner);

} // namespace grelo::server
