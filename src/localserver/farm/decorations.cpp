/*
 * Rearranges the decorations on the player's own farm in one command. The removals are first
 * lifted into a list; each addition is then drawn from that list or, failing that, from the
 * warehouse, and whatever is left in the list is put away. The farm is saved only once all of
 * these steps have passed, and the reply then carries the new farm block.
 */
#include "localserver/core/registry.h"
#include "localserver/farm/visit.h"
#include "localserver/modules/users.h"

namespace grelo::server {
namespace {

enum DecorationCode {
    kCannotRemove = 1,
    kNotHeld = 2,
    kTooLittleIntelligence = 3,
    kWarehouseFull = 4,
    kUnknownObject = 5,
    kBlocked = 6,
    kNeedsCoupleFarm = 7,
    kChangedMeanwhile = 12,
    kIsFountain = 13,
};

/// Takes the decorations named by "remove" off the farm.
std::vector<Decoration> lift(Call& call, Farm& farm) {
    std::vector<Decoration> lifted;
    for (const auto& row : call.form.table("remove", 1)) {
        // Only the cell a decoration is stored under matches, not the others it covers. A cell
        // listed twice is refused the second time, because its decoration has already been erased.
        const auto decoration = std::ranges::find(farm.decorations, row[0], &Decoration::cell);
        require(decoration != farm.decorations.end(), kCannotRemove);
        lifted.push_back(*decoration);
        farm.decorations.erase(decoration);
    }
    // The spouse's come first: they can be moved, but not put away.
    std::ranges::stable_partition(lifted, [&](const Decoration& decoration) { return decoration.owner != call.user; });
    return lifted;
}

void takeFromWarehouse(Call& call, const Visit& visit, int objectId) {
    const Json& object = call.content.find("object", objectId);
    require(!object.is_null(), kUnknownObject);
    for (const Json& fountain : call.content.rows("fountain_object_data")) {
        require(fountain.at("object_id") != objectId, kIsFountain);
    }
    require(object.at("couple_only") == 0 || visit.couple, kNeedsCoupleFarm);
    // Comes before the intelligence check, so an object the player does not hold is refused as not
    // held, whatever their intelligence.
    require(take(call, call.user, {ItemKind::Object, objectId}), kNotHeld);
    require(loadUser(call, call.user).intelligence >= object.at("need_int").get<int>(), kTooLittleIntelligence);
}

void putAway(Call& call, const Decoration& decoration) {
    const Item item{ItemKind::Object, decoration.objectId};
    require(decoration.owner == call.user, kCannotRemove);
    require(hasRoom(call, call.user, item), kWarehouseFull);
    give(call, call.user, item);
}

/// A move or a turn arrives as a removal and an addition of the same object.
void setObjects(Call& call) {
    Visit visit = ownWorkplace(call);
    Farm& farm = visit.farm;
    // Both spouses can change a couple's farm, so the client must name the state it started from:
    // the time that "farm.get_status2" sent as "update_dttm".
    if (visit.couple) require(call.form.text("client_update_dttm") == formatTime(farm.decorated), kChangedMeanwhile);
    std::vector<Decoration> lifted = lift(call, farm);
    std::map<int, int> placed;
    // Built after the lifting, because the constructor notes the covered cells once; built
    // earlier, it would stop a decoration from moving onto its own old cells.
    Placer placer(call, farm);
    for (const auto& row : call.form.table("add", 3)) {
        Decoration decoration{.cell = row[0], .objectId = row[1], .reversed = row[2] != 0, .owner = call.user};
        // Matches by object, not by cell. If the player's and the spouse's object 7 are both
        // lifted and one 7 is added, the spouse's is placed again under its old owner and the
        // player's goes to the warehouse.
        if (const auto moved = std::ranges::find(lifted, decoration.objectId, &Decoration::objectId);
            moved != lifted.end()) {
            decoration.owner = moved->owner;
            lifted.erase(moved);
        } else {
            takeFromWarehouse(call, visit, decoration.objectId);
            ++placed[decoration.objectId];
        }
        if (const Obstacle obstacle = placer.place(decoration); obstacle != Obstacle::None) {
            throw Refusal{kBlocked, {{"set_error", obstacle}}};
        }
    }
    for (const Decoration& decoration : lifted) putAway(call, decoration);
    farm.decorated = call.now;
    saveFarm(call, farm);
    call.reply["farm"] = farmBlock(call, farm);
    // Moved objects are not counted. Two of object 7 from the warehouse make one announcement with
    // a count of 2.
    for (const auto& [objectId, count] : placed) announce(call, Deed::Kind::PlaceObject, count, objectId);
}

} // namespace

void addDecorationModule(Registry& registry) {
    registry.command("farm.set_object", setObjects);
}

} // namespace grelo::server
