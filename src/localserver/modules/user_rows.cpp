/*
 * Builds one player's entry for user lists by joining the user record with the marriage, greeting
 * and outfit kept by other modules.
 */
#include "localserver/modules/user_rows.h"

#include "localserver/modules/friend_requests.h"
#include "localserver/modules/neighbours.h"
#include "localserver/modules/outfits.h"
#include "localserver/modules/relations.h"
#include "localserver/modules/users.h"

namespace grelo::server {

// The id must belong to a stored user, since loadUser refuses an unknown one. Someone unmarried
// gets a couple_idx of -1 and an empty wedding date.
Json userRow(Call& call, UserId id) {
    const User user = loadUser(call, id);
    const auto couple = coupleOf(call, id);
    const Greeting greeting = greetingOf(call, id);
    return {
        {"user_id", id},
        {"name", user.name},
        {"level", user.level},
        {"klevel", user.marriageLevel},
        {"sex", user.sex},
        {"last_login_dttm", formatTime(user.lastLogin)},
        {"couple_idx", couple ? couple->id : -1},
        {"couple_st_dttm", couple ? formatTime(couple->married) : ""},
        {"comment", greeting.comment},
        {"color_id", greeting.colour},
        {"kstate", greeting.stance},
        {"avatar", outfitBlock(call, id)},
        {"auto_proposal", acceptsProposalsAtOnce(id) ? 1 : 0},
    };
}

} // namespace grelo::server
