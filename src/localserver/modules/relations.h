#pragma once

#include <optional>

#include "localserver/core/call.h"

namespace grelo::server {

/// A marriage as of now. It is a copy: change it with SQL on the table `couples`.
struct Couple {
    int id = 0;
    UserId husband = 0;
    UserId wife = 0;
    int level = 1;
    /// Within the current level.
    std::int64_t exp = 0;
    Time married = 0;
    /// Who has asked for a divorce, and when; 0 while nobody has.
    UserId divorceAskedBy = 0;
    Time divorceAsked = 0;

    bool includes(UserId user) const { return user == husband || user == wife; }
    UserId spouseOf(UserId user) const { return user == husband ? wife : husband; }
    /// The protocol's "part": 0 husband, 1 wife.
    int partOf(UserId user) const { return user == husband ? 0 : 1; }
};

std::optional<Couple> coupleOf(Call& call, UserId user);
std::optional<Couple> findCouple(Call& call, int id);
/// Every wedding comes here, and is told to the modules as `Deed::Kind::Marry`. Returns the new couple's id.
int marry(Call& call, UserId husband, UserId wife, int level = 1);

bool areFriends(Call& call, UserId one, UserId other);
std::vector<UserId> friendsOf(Call& call, UserId user);
/// How many friends the user has, kept as they come and go: a neighbour is every player's friend.
std::int64_t friendCount(Call& call, UserId user);
/// -1 between strangers.
std::int64_t friendship(Call& call, UserId one, UserId other);
/// When the two became friends; 0 between strangers.
Time friendsSince(Call& call, UserId one, UserId other);
/// Adds friendship points on both sides, making friends of strangers.
void befriend(Call& call, UserId one, UserId other, std::int64_t points = 0);

enum class Relation { Couples, Friendships };
/// How many the world holds (a friendship counts once for each friend), kept rather than counted.
std::int64_t countOf(Call& call, Relation relation);

} // namespace grelo::server
