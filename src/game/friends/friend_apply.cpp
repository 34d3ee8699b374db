/*
 * Asks the player to confirm a friend request, sends it and reports the outcome. A SetInfo
 * overload stores the target, InitView builds the question from it and the host's words, and OnYes
 * sends the command. Both outcomes close the pop-up through leave before the host's own follow-up
 * runs.
 */
#include "game/friends/friend_apply.h"

#include "game/core/define_names.h"
#include "game/core/staging_player.h"
#include "game/data/user_status.h"
#include "game/net/command.h"
#include "game/ui/app_manager.h"
#include "game/ui/messages.h"

namespace grelo {

FriendApply::FriendApply(Host host)
    : Popup({.size = {0.48535f, 0.87291f}, .depth = 5, .hidesMenu = true}), host_(std::move(host)) {}

// Replaces the whole target, so no ids or name linger from an earlier call. InitView reads the
// name, so set the target before the view is built.
void FriendApply::SetInfo(const UserStatus& user) {
    target_ = {.ids = {user.id}, .name = user.name};
}

void FriendApply::SetInfo(int userId) {
    target_ = {.ids = {userId}};
}

// Marks the target as bulk even for a single id, so the list form of the command is chosen by
// overload, not by count.
void FriendApply::SetInfo(std::vector<int> userIds) {
    target_ = {.ids = std::move(userIds), .bulk = true};
}

void FriendApply::InitView(const View& view) {
    const Host::Words& words = host_.words;
    std::string question = words.question ? T::_(words.question) : "";
    // The line break goes in only between two parts: with a name but no question, the text is the
    // name line alone.
    if (!target_.name.empty()) question += (question.empty() ? "" : "\n") + T::_(words.who, target_.name);
    const std::string end = words.linesEndWithBreak ? "\n" : "";
    const float width = 0.88f * view.width();

    view.text("title", T::_(words.title), 60).at(0.5f, 0.92f).bold();
    view.text("explain2", question + end, 54).at(0.5f, 0.8f, Anchor::UpperCenter).verbatim().fitted(width);
    view.text("explain3", T::_(words.about, AppDefine::PRESENT_NAME()) + end, 54)
        .at(0.5f, 0.48f, Anchor::UpperCenter)
        .wrapped(width);
    view.yesNo(0.15f, bind(&FriendApply::OnYes), bind(&FriendApply::leave));
}

// Returns the same request for further chaining. Codes without an entry, such as 8 and 9, get the
// fallback text.
Command& withFriendRequestRefusals(Command& request) {
    return request.refusal(1, T::_("FriendApply#612"))
        .refusal(2, T::_("FriendApply#615"))
        .refusal(3, T::_("FriendApply#618"))
        .refusal(4, T::_("FriendApply#621"))
        .refusal(5, T::_("FriendApply#624"))
        .refusal(6, T::_("FriendApply#627"))
        .refusal(7, T::_("FriendApply#630"))
        .refusal(10, T::_("FriendApply#633"))
        .refusal(11, T::_("FriendApply#636"))
        .refusal(12, T::_("FriendApply#639"))
        .refusal(13, T::_("FriendApply#642"))
        .otherwise(T::_("FriendApply#645"));
}

void FriendApply::OnYes() {
    Command request = target_.bulk ? command("friend.request_multiple", {{"applicationList", target_.ids}})
                                   : command("friend.request", {{"tuid", target_.ids}});
    withFriendRequestRefusals(request)
        .afterRefusal(bind([this] {
            leave();
            host_.afterRefusal();
        }))
        .send(bind(&FriendApply::getRequestCircleJoinRequest));
}

void FriendApply::getRequestCircleJoinRequest(const Json& reply) {
    leave();
    // A reply without a count reads as 0 and so shows the message that takes no number.
    const int count = reply["num"].asInt(0);
    showMessage(count < 1 ? T::_("FriendApply#558") : T::_("FriendApply#557", count));
    host_.afterRequest();
    if (!appManager().StagingPlayerObj.IsEmptyStagingList()) appManager().StagingAction();
}

void FriendApply::leave() {
    Hide();
    host_.onHide();
}

} // namespace grelo
