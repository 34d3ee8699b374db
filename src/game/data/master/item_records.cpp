/*
 * Binds the members of support items, furniture, gacha tickets and yell costs to their stored
 * names. Each describe passes its members to the Fields object it is given. Where two names stand
 * together, the second repeats the member's own.
 */
#include "game/data/master/item_records.h"

#include "engine/io/fields.h"

namespace grelo {

void AppItem::describe(Fields& f) {
    f("id", id)("name", name)("value", value)("unsalable", unsalable)("ungivable", ungivable);
    f({"type", "category"}, category)({"text", "explanation"}, explanation).xmlOnly("buyPriceCharges", buyPriceCharges);
    // The spelling parcentage is a stored name too, so renaming the member must leave this string
    // as it is.
    f({"eff_qty", "effect"}, effect)({"percentage", "parcentage"}, parcentage);
    f({"friendship", "addFriendly"}, addFriendly)({"st_dttm", "stDttm"}, stDttm)({"ed_dttm", "edDttm"}, edDttm);
}

void AppInterior::describe(Fields& f) {
    f("id", id)("name", name)("rarity", rarity)("value", value)("unsalable", unsalable)("ungivable", ungivable);
    f({"size_x", "sizeX"}, sizeX)({"text", "explanation"}, explanation)("category", category);
    f({"friendship", "friendly"}, friendly)({"size_y", "sizeY"}, sizeY)({"usable_scene", "usableScene"}, usableScene);
}

void AppGacha::describe(Fields& f) {
    f("id", id)("name", name);
}

void RankingCost::describe(Fields& f) {
    f("id", id)("score", score)("cost", cost);
}

} // namespace grelo
