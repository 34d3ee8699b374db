#pragma once

#include "localserver/core/call.h"

namespace grelo::server {

enum class Sex { Man, Woman };

struct Profile {
    std::string name;
    Sex sex = Sex::Man;
    /// "yyyy-MM-dd"
    std::string birthday;
    bool showsBirthYear = false;
};

/// A user as of now. It is a copy: change a user through the functions below, or with SQL on the table `users`.
struct User : Profile {
    UserId id = 0;
    int level = 1;
    /// Within the current level.
    std::int64_t exp = 0;
    int marriageLevel = 1;
    std::int64_t marriageExp = 0;
    int ap = 0;
    /// When the last point of AP was regained.
    Time apTime = 0;
    int baseAp = 0;
    int baseStrength = 0;
    int baseIntelligence = 0;
    /// These three include the outfit's bonuses.
    int apMax = 0;
    int strength = 0;
    int intelligence = 0;
    int statusPoints = 0;
    int houseGrade = 0;
    int capacitySteps = 0;
    int fieldSteps = 0;
    /// How many cells may be ploughed.
    int fieldMax = 0;
    /// How many different things of each kind the warehouse holds.
    int capacity = 0;
    Time registered = 0;
    Time lastLogin = 0;
};

/// Players get ids from here up; the neighbours' are below.
inline constexpr UserId kFirstPlayerId = 1001;
/// How many more friends each marriage level allows.
inline constexpr int kFriendPowerPerLevel = 5;

/// `id` 0 takes the next player id. Beside the name as given, the table keeps it as it looks (`folded_name`, its
/// `lookAlikeKey`), indexed, so that a name in use or one like it is found by one lookup.
UserId createUser(Call& call, const Profile& profile, UserId id = 0);
/// Keeps `folded_name` in step: names are only ever changed through here.
void renameUser(Call& call, UserId id, const std::string& name);
bool userExists(Call& call, UserId id);
User loadUser(Call& call, UserId id);
int warehouseCapacity(Call& call, UserId id);

/// Adds or, when negative, spends AP. It may rise above the maximum. False, and nothing changes, when AP is short.
bool changeAp(Call& call, UserId id, int amount);

/// Returns the reply's "levelup" block when the user has gained a level, else null.
Json gainExp(Call& call, UserId id, std::int64_t exp);
/// Returns the reply's "klevelup" block when the user has gained a marriage level, else null.
Json gainMarriageExp(Call& call, UserId id, std::int64_t exp);
std::int64_t expForNextLevel(int level);
/// Turns as much of `exp` as it can into levels, and returns the level reached.
int climbLevels(Call& call, int level, std::int64_t& exp);
/// Puts a user at a level at once, with its status points spent and AP full.
void setLevel(Call& call, UserId id, int level);

/// The "user" block: status values and capacities, under every key that one reply or another is read by.
Json statusBlock(const User& user);

} // namespace grelo::server
