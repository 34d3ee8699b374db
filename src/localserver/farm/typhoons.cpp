#include "localserver/core/registry.h"
#include "localserver/farm/farm.h"
#include "localserver/modules/users.h"
#include "localserver/modules/weather.h"

namespace grelo::server {
namespace {

/// The report's "result".
enum Outcome { kSpared, kDamaged, kBeginnerSpared };

/// Only the storms of so many past days are reported.
constexpr int kLongestMemory = 14;

/// The typhoons that have blown over since the caller last heard of any.
int unreportedTyphoons(Call& call) {
    const int today = dayOf(call.now);
    const Json watch = call.db.row("SELECT day, staged FROM typhoon_watch WHERE user = ?", {call.user});
    // Written only when it changes, so that a look at the page that reports nothing writes nothing.
    if (watch.is_null() || watch.at("day") != today || watch.at("staged") != 0) {
        call.db.run("REPLACE INTO typhoon_watch VALUES (?, ?, 0)", {call.user, today});
    }
    if (watch.is_null()) return 0;
    int count = watch.at("staged");
    for (int day = std::max(watch.at("day").get<int>(), today - kLongestMemory); day < today; ++day) {
        if (weatherOn(call, day) == Weather::Typhoon) ++count;
    }
    return count;
}

/// An amulet wards off one typhoon. Crops that meet one unprotected yield the lowest rank.
void reportTyphoons(Call& call) {
    const int count = unreportedTyphoons(call);
    if (count == 0) return;
    const auto amulets = static_cast<int>(held(call, call.user, ItemKind::Support, kAmuletId));
    Farm farm = loadFarm(call, FarmKind::Single, call.user);
    const bool hasCrops =
        std::ranges::any_of(farm.cells, [](const auto& entry) { return entry.second.plant.has_value(); });
    int used = 0;
    Outcome outcome = kSpared;
    if (loadUser(call, call.user).level < call.content.constant("PLAYER_BEGINNER_LEVEL")) {
        outcome = kBeginnerSpared;
    } else if (hasCrops) {
        used = std::min(count, amulets);
        take(call, call.user, {ItemKind::Support, kAmuletId, used});
        if (used < count) outcome = kDamaged;
    }
    if (outcome == kDamaged) {
        for (auto& [id, cell] : farm.cells) {
            if (cell.plant) cell.plant->thirst = cell.plant->ripeAt;
        }
        saveFarm(call, farm);
    }
    call.reply["typhoon"] = {{"num", count}, {"guard", amulets}, {"use", used}, {"result", outcome}};
}

void setUpTyphoon(Call& call) {
    call.db.run("REPLACE INTO typhoon_watch VALUES (?, ?, ?)",
                {loadUser(call, call.user).id, dayOf(call.now), call.form.integerOr("count", 1)});
}

} // namespace

void addTyphoonModule(Registry& registry) {
    registry.tables("CREATE TABLE IF NOT EXISTS typhoon_watch (user INTEGER PRIMARY KEY, day INTEGER, staged INTEGER)");
    registry.extend("user.mypage2", reportTyphoons);
    registry.setUp("typhoon", "[count]", setUpTyphoon);
}

} // namespace grelo::server
