#pragma once

#include "localserver/farm/farm.h"
#include "localserver/modules/relations.h"

namespace grelo::server {

/// A farm, and how the caller stands to it.
struct Visit {
    Farm farm;
    /// The user through whom the farm was reached: its owner, or one of the couple.
    UserId host = 0;
    /// The owners of a couple farm.
    std::optional<Couple> couple;
    bool isOwn = false;
};

/// Nothing when there is no such user, or the couple farm of someone single is asked for.
std::optional<Visit> visitFarm(Call& call, FarmKind kind, UserId host);

/// The codes that all commands of farm work share.
enum FarmWorkCode { kApShort = 3, kNotOwnFarm = 5, kNoSuchFarm = 10, kFarmClosed = 11 };

/// The farm named by the fields "farm" and "ouid". A couple farm is closed while a divorce is pending.
Visit workplace(Call& call);
/// The same, for work that only the owners may do.
Visit ownWorkplace(Call& call);

/// The cells named by the field "field". Refuses with `codeIfOutside` when the farm lacks one.
std::vector<Cell*> chosenCells(Call& call, Farm& farm, int codeIfOutside);

/// Takes the AP for working on so many cells at the cost constant `cost`, as the client reckons it.
void chargeAp(Call& call, const char* cost, std::size_t cells);

/// Saves the farm, grants the experience, and adds "exp" and the level-ups to the reply.
void finishWork(Call& call, const Visit& visit, std::int64_t exp);

} // namespace grelo::server
