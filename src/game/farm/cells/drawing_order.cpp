/*
 * Collects the arable fields, decorations, fixed objects and houses as footprints and orders them
 * from back to front. A sort by base cell settles the order of things that fill one cell; a second
 * pass then moves larger things back, because a base cell alone does not tell what they reach.
 */
#include "game/farm/cells/drawing_order.h"

#include <algorithm>
#include <numeric>

#include "game/data/records/farm.h"
#include "game/data/shown_farm.h"
#include "game/farm/cells/placement.h"

namespace grelo {
namespace {

// Smaller x and y lie nearer the viewer, but the comparison counts only between things that share
// a row or a column.
bool standsBefore(const Footprint& near, const Footprint& far) {
    return (near.x < far.x && near.sharesRowWith(far)) || (near.y < far.y && near.sharesColumnWith(far));
}

} // namespace

std::vector<farmSort> drawingOrder(const FarmLayout& layout, const ShownFarm& farm,
                                   std::span<const FarmOwnerUser> owners) {
    std::vector<farmSort> things;
    for (const UserField& field : farm.m_field) {
        const AppField* place = layout.getField(field.fieldId);
        if (place && field.state == FieldEnum::Arable) things.push_back({place->id, {place->x, place->y}, false});
    }
    for (const UserPutObject& object : farm.m_putObject) {
        if (layout.getField(object.fieldId)) things.push_back({object.fieldId, footprintOf(layout, object), true});
    }
    for (const UserPutFixedObject& object : farm.m_putFixedObject) {
        if (const AppField* anchor = layout.anchor(object.fieldId)) {
            things.push_back(
                {anchor->id, Footprint::of(*anchor, object.sizeX, object.sizeY, object.reverseFlag), true});
        }
    }
    for (const FarmOwnerUser& owner : owners) {
        if (const auto* house = layout.houseOf(owner)) things.push_back({house->fieldId, footprintOf(*house), true});
    }
    return backToFront(std::move(things));
}

std::vector<farmSort> backToFront(std::vector<farmSort> things) {
    // Descending, so the largest x + y is furthest back: (2,2) with sum 4 comes before (1,2) and
    // (2,1) with sum 3. Of those two, (1,2) comes first, as y - x is 1 against -1.
    std::ranges::stable_sort(things, std::greater(), [](const farmSort& thing) {
        return std::pair(thing.footprint.x + thing.footprint.y, thing.footprint.y - thing.footprint.x);
    });

    std::vector<std::size_t> order(things.size());
    std::iota(order.begin(), order.end(), 0);
    for (std::size_t rank = 0; rank < things.size(); ++rank) {
        const Footprint& large = things[rank].footprint;
        if (large.columns <= 1 && large.rows <= 1) continue;
        // Things only ever move to the back, so this one is still in its own place.
        const auto place = order.begin() + static_cast<std::ptrdiff_t>(rank);
        // Looks for the rearmost thing that ought to be drawn after the large one.
        const auto covering = std::find_if(
            order.begin(), place, [&](std::size_t other) { return standsBefore(things[other].footprint, large); });
        // The things in between move up one step and keep their order: with rank 3 and a find at
        // 1, 0 1 2 3 becomes 0 3 1 2. Without a find both iterators are equal and nothing moves.
        std::rotate(covering, place, place + 1);
    }

    std::vector<farmSort> ordered;
    ordered.reserve(things.size());
    for (const std::size_t rank : order) ordered.push_back(things[rank]);
    return ordered;
}

} // namespace grelo
