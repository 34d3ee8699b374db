/*
 * Turns codes in a post, a server reply or a user's record into the message or relation that the
 * boards show, without keeping any state.
 */
#include "game/board/post_texts.h"

#include "engine/base/fault.h"
#include "game/core/text.h"
#include "game/data/app_func.h"
#include "game/data/records/users.h"
#include "game/data/user_status.h"

namespace grelo {

std::string deletedText(BBSStateKind state, const DeletedKeys& keys) {
    switch (state) {
    case BBSStateKind::Manager: return T::_(keys[0]);
    case BBSStateKind::Owner: return T::_(keys[1]);
    case BBSStateKind::Author: return T::_(keys[2]);
    case BBSStateKind::None: break;
    }
    return {};
}

std::string textErrorMessage(const Json& reply, const TextErrorKeys& keys) {
    // An unreadable value says nothing more than a missing one.
    int error = 0;
    try {
        error = reply["text_error"].asInt(0);
    } catch (const Fault&) {
        error = 0;
    }
    // Codes start at 1 and the array at 0: error 3 picks keys[2], while 0 and 4 give an empty
    // string.
    return error >= 1 && error <= 3 ? T::_(keys[static_cast<std::size_t>(error - 1)]) : std::string();
}

BBSRelation relationOf(int userId, const OtherUserData& writer) {
    // The player's own id is tested first, so friendState has no say in their own posts.
    if (userId == AppFunc::player().id) return BBSRelation::Player;
    return writer.friendState != 0 ? BBSRelation::Friend : BBSRelation::Other;
}

} // namespace grelo
