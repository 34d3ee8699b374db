/*
 * Binds the members of three avatar records to the names they are stored under, with one describe
 * for each record. Each hands its members to the Fields object that the caller supplies and does
 * nothing else. Where two names stand together, the second is the member's own.
 */
#include "game/data/master/avatar_records.h"

#include "engine/io/fields.h"

namespace grelo {

void AppAvatar::describe(Fields& f) {
    f("id", id, -1)("name", name)("rarity", rarity)("value", value);
    f("unsalable", unsalable, 1)("ungivable", ungivable, 1);
    // Top is passed here although a newly built record starts at Face; pattern below likewise gets
    // 0 against an initial 1.
    f("category", category, AvatarCategoryEnum::Top)("type", type)("occupy", occupy)("layer", layer);
    f({"ex_layer", "exLayer"}, exLayer)("sex", sex)({"married", "isMarried"}, isMarried);
    f({"add_ap", "apMax"}, apMax)({"add_str", "str"}, str)({"add_int", "inte"}, inte)({"add_atr", "atr"}, atr);
    f({"text", "explanation"}, explanation)("color", color).xmlOnly("buyPriceCharges", buyPriceCharges);
    f.xmlOnly("sense", sense)({"friendship", "friendly"}, friendly).xmlOnly("presentFlag", presentFlag);
    f("pattern", pattern, 0)({"displayable_dttm", "displayableDttm"}, displayableDttm);
}

void AppAvatarSeries::describe(Fields& f) {
    f("id", id)("atr", atr)("name", name);
}

void AvatarItemPlayGroup::describe(Fields& f) {
    f("avatar_item_id", avatar_item_id, -1)("group_id", group_id, -1);
}

} // namespace grelo
