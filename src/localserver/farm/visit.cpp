/*
 * Finds the farm a command works on and settles the bill for the work. A command gets its Visit
 * from workplace or ownWorkplace, picks cells in that farm through chosenCells and changes them in
 * memory. Paid work then goes through chargeAp and finishWork, in that order, so that a shortage
 * of AP is refused before the farm is saved.
 */
#include "localserver/farm/visit.h"

#include "localserver/farm/growth.h"
#include "localserver/modules/events.h"
#include "localserver/modules/users.h"
#include "localserver/modules/weather.h"

namespace grelo::server {

std::optional<Visit> visitFarm(Call& call, FarmKind kind, UserId host) {
    if (!userExists(call, host)) return std::nullopt;
    if (kind != FarmKind::Couple) return Visit{loadFarm(call, kind, host), host, std::nullopt, host == call.user};
    const auto couple = coupleOf(call, host);
    if (!couple) return std::nullopt;
    const bool isOwn = couple->includes(call.user);
    // On the caller's own couple farm the host becomes the caller, even when it was reached
    // through the partner.
    return Visit{loadFarm(call, kind, couple->id), isOwn ? call.user : host, couple, isOwn};
}

Visit workplace(Call& call) {
    const UserId host = call.form.integerOr("ouid", 0);
    auto visit = visitFarm(call, FarmKind(call.form.integer("farm", 0, 2)), host == 0 ? call.user : host);
    require(visit.has_value(), kNoSuchFarm);
    require(!visit->couple || visit->couple->divorceAskedBy == 0, kFarmClosed);
    return std::move(*visit);
}

Visit ownWorkplace(Call& call) {
    Visit visit = workplace(call);
    require(visit.isOwn, kNotOwnFarm);
    return visit;
}

std::vector<Cell*> chosenCells(Call& call, Farm& farm, int codeIfOutside) {
    const std::vector<int> ids = call.form.ids("field");
    if (ids.empty() || std::ssize(ids) > call.content.constant("FARM_ACTION_MAX")) refuseMalformed("field");
    std::vector<Cell*> cells;
    for (const int id : ids) {
        // These pointers lead into `farm`, which must outlive them and stay where it is.
        cells.push_back(farm.find(id));
        require(cells.back() != nullptr, codeIfOutside);
    }
    return cells;
}

void chargeAp(Call& call, const char* cost, std::size_t cells) {
    int each = call.content.constant(cost);
    if (weatherOn(call, dayOf(call.now)) == Weather::Snow) {
        each = static_cast<int>(static_cast<float>(each) * call.content.rate("FARM_SNOW_COST_RATE"));
    }
    // Each step rounds down before the next, so the order matters: 3 AP at 50 percent becomes 1,
    // and 500 per mille off that takes 500 / 1000 = 0. The floor of 1 below keeps work from being
    // free.
    if (const Event percent = runningEvent(call, EventKind::ApPercent)) each = each * percent.effect / 100;
    each -= each * runningEvent(call, EventKind::CostDown).effect / 1000;
    require(changeAp(call, call.user, -std::max(each, 1) * static_cast<int>(cells)), kApShort);
}

void finishWork(Call& call, const Visit& visit, std::int64_t exp) {
    saveFarm(call, visit.farm);
    call.reply["exp"] = exp;
    // Experience goes to the caller, even on a friend's farm.
    if (Json levelUp = gainExp(call, call.user, exp); !levelUp.is_null()) call.reply["levelup"] = std::move(levelUp);
    if (!visit.couple) return;
    if (Json levelUp = gainCoupleExp(call, *visit.couple, exp); !levelUp.is_null()) {
        call.reply["couple_levelup"] = std::move(levelUp);
    }
}

} // namespace grelo::server
