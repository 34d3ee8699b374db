/*
 * Drives two pop-ups for a proposal that waits for an answer: one withdraws the player's own, the
 * other accepts or declines a received one. Both are opened with the other user and a deadline,
 * and refresh the time left on each step while open. A refused command hides the window and runs
 * the host's recover action. A withdrawal or a decline ends in a host action too, whereas an
 * accepted proposal puts the wedding's data into the shared game data and changes the scene
 * itself.
 */
#include "game/couple/proposal/propose_answer.h"

#include "game/core/define_app.h"
#include "game/core/text.h"
#include "game/couple/proposal/proposal_parts.h"
#include "game/couple/wedding/propose_show.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/data/records/friends.h"
#include "game/net/command.h"
#include "game/ui/app_manager.h"
#include "game/ui/messages.h"
#include "game/ui/scene_switch.h"

namespace grelo {
namespace {

// Fills hours and minutes into the wording under `key`. The text object is changed only when the
// result differs, since this is called on every step.
void showTimeLeft(GUI3DTextBase& text, std::string_view key, std::string_view deadline) {
    const TimeLeft left = timeLeftUntil(deadline);
    std::string shown = T::_(key, left.hours, left.minutes);
    if (shown != text.text()) text.ChangeText(std::move(shown));
}

} // namespace

ProposeInviteConfirm::ProposeInviteConfirm(ProposalHost host)
    : Popup({.size = {0.47535f, 0.67291f}, .depth = 5, .hidesMenu = true}), host_(std::move(host)) {}

// The user and the deadline are stored before the window opens, because InitView and onStep read
// them from the members.
void ProposeInviteConfirm::open(const UserStatus& user, std::string deadline) {
    user_ = user;
    limitTime = std::move(deadline);
    Popup::open();
}

void ProposeInviteConfirm::openFromCard(const Offer& offer) {
    open(offer.status, offer.user.send_proposal_expiry);
}

void ProposeInviteConfirm::InitView(const View& view) {
    const float width = 0.88f * view.width();
    view.text("title", T::_("ProposeInviteConfirm#240"), 60).at(0.5f, 0.9f);
    view.text("nameObj", T::_("ProposeInviteConfirm#255"), 52)
        .at(0.5f, 0.7f)
        .colored(Palette::red)
        .verbatim()
        .fitted(width)
        .ChangeText(user_.name);
    timeText =
        view.text("timeText", T::_("ProposeInviteConfirm#268"), 52).at(0.5f, 0.5f).colored(Palette::red).fitted(width);
    view.text("explainObj", T::_("ProposeInviteConfirm#281"), 52).at(0.5f, 0.35f).wrapped(width);
    const View::YesNo buttons = view.yesNo(0.15f, bind(&ProposeInviteConfirm::OnYes), bind(&Popup::Hide));
    buttons.yesBtn->sound("cancel");
    onStep();
}

void ProposeInviteConfirm::onStep() {
    if (isOpen() && timeText) showTimeLeft(*timeText, "ProposeInviteConfirm#428", limitTime);
}

// Yes means withdrawing here, which is why its button has the cancel sound; the other button only
// hides the window and leaves the proposal standing.
void ProposeInviteConfirm::OnYes() {
    command("friend.cancel_proposal", {{"tuid", user_.id}})
        .refusal(1, T::_("ProposeInviteConfirm#539"))
        .refusal(2, T::_("ProposeInviteConfirm#542"))
        .refusal(3, T::_("ProposeInviteConfirm#545"))
        .otherwise(T::_("ProposeInviteConfirm#549"))
        .afterRefusal(bind(&ProposeInviteConfirm::afterRefusal))
        .send(bind([this] {
            Hide();
            showMessage(T::_("ProposeInviteConfirm#509"));
            // A host that sets no `withdrawn` action gets its general refresh instead.
            host_.withdrawn ? host_.withdrawn() : host_.refresh();
        }));
}

void ProposeInviteConfirm::afterRefusal() {
    Hide();
    host_.recover();
}

ProposeRequest::ProposeRequest(ProposalHost host)
    : Popup({.size = {0.50535f, 0.87291f}, .depth = 1, .hidesMenu = true}), host_(std::move(host)) {}

void ProposeRequest::open(const UserStatus& user, std::string deadline, UserWearAvatar avatar, std::string face) {
    user_ = user;
    limitTime = std::move(deadline);
    avatar_ = std::move(avatar);
    face_ = std::move(face);
    Popup::open();
}

// Passes no built-in face, so addFaceHeader shows the user's own picture. The outfit is kept
// because the wedding may need it if the reply brings no partner record.
void ProposeRequest::openFromCard(const Offer& offer) {
    open(offer.status, offer.user.recv_proposal_expiry, offer.user.avatar);
}

void ProposeRequest::InitView(const View& view) {
    // Called while the window is built, ahead of any answer, since accepting leads to this show.
    ProposeShow::readAhead();
    const float width = 0.88f * view.width();
    view.text("title", T::_("ProposeRequest#257"), 60).at(0.5f, 0.92f).bold();
    addFaceHeader(view, user_, T::_("ProposeRequest#299"), {0.2f, 0.8f}, face_)
        .colored(Palette::red)
        .ChangeText(T::_("ProposeRequest#412", user_.name));
    timeText =
        view.text("timeText", T::_("ProposeRequest#309"), 52).at(0.5f, 0.65f).colored(Palette::red).fitted(width);
    view.text("explainText", T::_("ProposeRequest#336"), 52)
        .at(0.5f, 0.4f)
        .colored(Palette::red)
        .wrapped(width)
        .ChangeText(T::_("ProposeRequest#416"));
    // Leaves the proposal open: nothing is sent. Declining is the separate button at the left.
    view.button("noBtn", "button_030", bind(&Popup::Hide)).at(0.5f, 0.13f).sound("back");
    view.button("yesBtn", "button_022", bind([this] { answer(true); })).at(0.8f, 0.13f).sound("ok");
    view.button("refuseBtn", "button_031", bind([this] { answer(false); })).at(0.2f, 0.13f).sound("cancel");
    onStep();
}

void ProposeRequest::onStep() {
    if (isOpen() && timeText) showTimeLeft(*timeText, "ProposeRequest#518", limitTime);
}

// Both answers go through the same command, with `reply` as 1 or 0, and the choice is captured for
// the reply handler. Codes without a line of their own, such as 2 and 4, get the general message.
void ProposeRequest::answer(bool accepts) {
    command("friend.reply_proposal",
            {{"tuid", user_.id}, {"reply", accepts ? 1 : 0}, {"invit", AppDefine::APP_INVIT_VERSION}})
        .refusal(1, T::_("ProposeRequest#683"))
        .refusal(3, T::_("ProposeRequest#686"))
        .refusal(5, T::_("ProposeRequest#689"))
        .refusal(6, T::_("ProposeRequest#692"))
        .refusal(7, T::_("ProposeRequest#695"))
        .refusal(13, T::_("ProposeRequest#698"))
        .otherwise(T::_("ProposeRequest#701"))
        .afterRefusal(bind(&ProposeRequest::afterRefusal))
        .send(bind([this, accepts](const Json& reply) { getRequestFriendRequestPropose(accepts, reply); }));
}

// Declining returns early and leaves the shared wedding data untouched. Accepting fills that data
// completely before the scene changes.
void ProposeRequest::getRequestFriendRequestPropose(bool accepts, const Json& reply) {
    Hide();
    if (!accepts) {
        showMessage(T::_("ProposeRequest#606", user_.name));
        return host_.declined ? host_.declined() : host_.refresh();
    }
    AppGameData& game = AppFunc::getGameData();
    UserStatus& player = AppFunc::getUserData().m_user;
    // Emptied first so that no gifts from an earlier proposal remain in the list.
    game.m_proposeItems.clear();
    setItemInfo(game.m_proposeItems, reply["items"]);
    // Without the partner's record the outfit that the opener showed stands in for it.
    SimpleUserData partner{.userId = user_.id, .wearAvatar = avatar_};
    if (reply["partner"]) setSimpleUserData(partner, reply["partner"]);
    appManager().snsInfo = {};
    appManager().snsInfo.postText = reply["sns_text"].asText("");
    // Cleared even when the reply holds no level-up; otherwise an earlier one would still be
    // waiting in the game data.
    game.m_klevelInfo.clear();
    if (reply["klevelup"]) setKLevelUpInfo(game.m_klevelInfo, reply["klevelup"]);
    // The last argument is false because the other user proposed: between two of one sex the
    // player becomes the wife.
    game.m_proposePart = partOfPlayer(player.sex, user_.sex, false);
    // Read after the reply's partner record has been applied, so an id from that record takes
    // precedence over the one the window was opened with.
    player.partnerUserId = partner.userId;
    game.m_propUserStatus = user_;
    game.m_propUserAvatar = partner.wearAvatar;
    game.m_friendKind = FriendKind::ProposeShow;
    CommonFunc::changeScene("Friend");
}

void ProposeRequest::afterRefusal() {
    Hide();
    host_.recover();
}

} // namespace grelo
