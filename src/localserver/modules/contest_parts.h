#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "localserver/core/registry.h"
#include "localserver/modules/contests.h"

// What the contest files share among themselves: contests.cpp the catalogue, periods and entries; contest_lists.cpp the
// entrant and voter lists; contest_yells.cpp the yells and scores; contest_hours.cpp the neighbours' hours;
// contest_renewals.cpp the periods coming round with their seeds.
namespace grelo::server {

std::span<const AvatarContest> avatarContests();
/// Every contest that the server runs, in the order in which they were first seeded.
std::span<const int> ownedContests();

/// The contest that a command names by "id": an avatar contest, or the room contest with no catalogue row.
struct Shown {
    const AvatarContest* contest;
    int id;
    ContestUnit unit;
};
Shown contestAsked(Call& call);

// Yells and scores
std::int64_t scoreOf(Call& call, int contest, int entrant);
void addScore(Call& call, int contest, int entrant, std::int64_t points);
std::int64_t yellsToday(Call& call, UserId user, int contest, int entrant);
void recordYell(Call& call, UserId user, int contest, int entrant);
void describeSeriousYell(Call& call);

// The entrant and voter lists
void getEntrant(Call& call);
void getVoter(Call& call);

/// What a neighbour, or a couple of two, starts a period with, and whether it enters (all stand in the room contest).
struct Seed {
    int entrant;
    std::int64_t score;
    bool enters;
};

// The neighbours' hours
std::optional<Time> nextHour(Call& call);
void playNeighbours(Call& call, Time until);
/// The scores that a period of a single contest ends with where no player stands in it: the seeds' and what the
/// neighbours' hours give them and those who enter late, as `playNeighbours` would play them.
std::map<int, std::int64_t> quietPeriodScores(Call& call, const AvatarContest& contest, Time start, Time finish,
                                              const std::vector<Seed>& seeds);
void startNeighboursHours(Call& call);
Time lastWalked(Database& db);

// Renewals
int cycleOf(Call& call, int contest, int length);
/// Whether any player has a part in the contest's period: an entry, a score, or a prize of its rankings still owed,
/// which its coming round may send to the gift box.
bool playersIn(Call& call, int contest);
/// When the contest's period and rest are over, and it starts again.
Time renewalOf(Call& call, int contest, const Json& row);
std::optional<Time> nextRenewal(Call& call);
void renewContests(Call& call, Time);
void seedContests(Call& call);
void seedNewContests(Call& call);

} // namespace grelo::server
