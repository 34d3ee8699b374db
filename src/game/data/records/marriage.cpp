/*
 * Reads marriage news: level-ups, proposals, divorces and anniversaries. Each setter replaces its
 * whole record, and two do more: a level-up also updates the shared player status, and an
 * anniversary is compared with the record it replaces.
 */
#include "game/data/records/marriage.h"

#include "game/data/app_func.h"
#include "game/data/app_user_data.h"
#include "game/data/reading.h"

namespace grelo {

void KLevelUpInfo::describe(Fields& f) {
    f("klevel", klevel)("add_friend_pow", addFriendPow);
}

void setKLevelUpInfo(KLevelUpInfo& info, const Json& block) {
    info = fromJson<KLevelUpInfo>(block);
    UserStatus& player = AppFunc::getUserData().m_user;
    player.marriyLevel = block["klevel"].asInt(player.marriyLevel);
    // Must follow the line above, since the new level is the fallback. With klevel 5 and no
    // kblevel, both become 5 and no rise is seen.
    player.beforeMarriyLevel = block["kblevel"].asInt(player.marriyLevel);
}

void ProposeInfo::describe(Fields& f) {
    f("status", proposalStatus)("expiry_dttm", proposalExpiry);
}

void setProposeInfo(ProposeInfo& info, const Json& block) {
    info = fromJson<ProposeInfo>(block);
}

void DivorceInfo::describe(Fields& f) {
    f("couple_idx", coupleIdx)("compensation", compensation)("ex_spouce_name", exSpouceName);
}

void setDivorceInfo(DivorceInfo& info, const Json& block) {
    info = fromJson<DivorceInfo>(block);
}

void WeddingAnniversary::describe(Fields& f) {
    f("type", type)("next_days", days)("anniversary_year", anniversary_year)("memorial_days", memorial_days);
    f("present_flag", present_flag);
}

void setWeddingAnniversary(WeddingAnniversary& info, const Json& block) {
    const int daysBefore = info.days;
    // The old days are the starting value, so a block without "next_days" counts as unchanged.
    // Going from 30 to 29 sets the flag.
    info = readOver(block, WeddingAnniversary{.days = daysBefore});
    info.animation_flag = info.days != daysBefore;
}

} // namespace grelo
