/*
 * Sends a proposal from one pop-up and, in a second, counts down the waiting time that follows a
 * divorce. After a successful proposal the host's engagement show plays and onEngaged refreshes
 * the host; if the other side agreed at once, the wedding's data is stored before that. A refusal
 * hides the window and runs a recovery action. The second pop-up sends nothing: its open() decides
 * which divorces still count, and the text is worked out anew on each step.
 */
#include "game/couple/proposal/propose_invite.h"

#include "game/core/dates.h"
#include "game/core/define_names.h"
#include "game/core/define_player.h"
#include "game/core/server_clock.h"
#include "game/core/text.h"
#include "game/core/tunables.h"
#include "game/couple/proposal/engage_show.h"
#include "game/couple/proposal/proposal_parts.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/net/command.h"
#include "game/ui/messages.h"

namespace grelo {
namespace {

PopupStyle proposalStyle(float height) {
    return {.size = {0.50535f, height}, .depth = 5, .hidesMenu = true};
}

int coolDownHours() {
    // Whole hours only: 90,000 seconds give 25, and 5,400 give 1.
    return AppDefine::tunables().PROPOSE_INTERVAl / 3600;
}

} // namespace

ProposeInvite::ProposeInvite(ProposalHost host) : Popup(proposalStyle(0.87291f)), host_(std::move(host)) {}

void ProposeInvite::open(const UserStatus& user, std::optional<UserWearAvatar> avatar, std::string face) {
    user_ = user;
    avatar_ = std::move(avatar);
    face_ = std::move(face);
    Popup::open();
}

// No outfit is passed on from the card, so keepWedding falls back to a default one if the proposal
// is accepted at once.
void ProposeInvite::openFromCard(const Offer& offer) {
    open(offer.status, std::nullopt);
}

void ProposeInvite::InitView(const View& view) {
    // The deadline is a day from now by the device's clock, as the server counts from the moment it receives it.
    const DateTime deadline = DateTime::now().addSeconds(AppDefine::PROPOSE_TIME_LIMIT);
    view.text("title", T::_("ProposeInvite#249"), 60).at(0.5f, 0.92f).bold();
    addFaceHeader(view, user_, T::_("ProposeInvite#391", user_.name), {0.2f, 0.8f}, face_);
    view.text("timeText",
              T::_("ProposeInvite#396", deadline.year(), deadline.month(), deadline.day(), deadline.hour(),
                   deadline.minute()),
              52)
        .at(0.5f, 0.65f)
        .colored(Palette::red)
        .fitted(0.9f * view.width());
    // Empty but where a lesson explains the proposal in its own words, apart from the warning below.
    view.text("explainObj", "", 48).at(0.5f, 0.52f).fitted(0.9f * view.width());
    view.text("explainText", T::_("ProposeInvite#406"), 52)
        .at(0.5f, 0.4f)
        .colored(Palette::red)
        .wrapped(0.88f * view.width());
    view.yesNo(0.13f, bind(&ProposeInvite::OnYes), bind(&Popup::Hide));
}

// Codes 3 to 15 have their own messages, and others, 1 and 2 among them, share the general one.
// The two cool-down messages also name the length of the wait in hours.
void ProposeInvite::OnYes() {
    command("friend.propose", {{"tuid", user_.id}})
        .refusal(3, T::_("ProposeInvite#699"))
        .refusal(4, T::_("ProposeInvite#702", AppDefine::LEVEL_MARRIAGE_NAME()))
        .refusal(5, T::_("ProposeInvite#705"))
        .refusal(6, T::_("ProposeInvite#708"))
        .refusal(7, T::_("ProposeInvite#711"))
        .refusal(8, T::_("ProposeInvite#714"))
        .refusal(9, T::_("ProposeInvite#717"))
        .refusal(10, T::_("ProposeInvite#720"))
        .refusal(11, T::_("ProposeInvite#723", AppDefine::FRIENDSHIP_NAME()))
        .refusal(12, T::_("ProposeInvite#726"))
        .refusal(13, T::_("ProposeInvite#729"))
        .refusal(14, T::_("ProposeInvite#732", coolDownHours()))
        .refusal(15, T::_("ProposeInvite#735", coolDownHours()))
        .otherwise(T::_("ProposeInvite#738"))
        .afterRefusal(bind(&ProposeInvite::afterRefusal))
        .send(bind(&ProposeInvite::getRequestInviteProposeFriend));
}

void ProposeInvite::getRequestInviteProposeFriend(const Json& reply) {
    const bool autoFlg = reply["auto"].asBool(false);
    // The data must be in place before the show starts, because the refresh that follows it is
    // what leads to the wedding. A reply without "auto" counts as no immediate answer.
    if (autoFlg) keepWedding(reply);
    setActive(false);
    // A host without an engagement show goes straight to the closing step, so the refresh still
    // happens.
    if (!host_.engageShow) return onEngaged(autoFlg);
    host_.engageShow->startShow(bind([this, autoFlg] { onEngaged(autoFlg); }));
}

/// The user said yes at once: the wedding that follows needs the partner, the player's part and the gifts.
void ProposeInvite::keepWedding(const Json& reply) {
    SelectionState& game = AppFunc::getGameData();
    const UserStatus& player = AppFunc::getUserData().m_user;
    // The last argument is true because the player proposed: between two of one sex the player
    // becomes the husband.
    game.m_proposePart = partOfPlayer(player.sex, user_.sex, true);
    game.m_proposeItems.clear();
    setItemInfo(game.m_proposeItems, reply["items"]);
    game.m_propUserStatus = user_;
    game.m_propUserAvatar = avatar_.value_or(UserWearAvatar{});
}

void ProposeInvite::onEngaged(bool autoFlg) {
    // The message is left out when the wedding follows at once, or when the host has no words for
    // it.
    if (!autoFlg && !host_.proposedText.empty()) showMessage(host_.proposedText);
    // Also after a yes at once: the friend list's fresh reply is what plays the wedding.
    host_.refresh();
}

void ProposeInvite::afterRefusal() {
    Hide();
    // A refused proposal may have its own way on; only without one does the general recovery run.
    if (host_.recoverProposal) return host_.recoverProposal();
    host_.recover();
}

ProposeRemainingPopup::ProposeRemainingPopup() : Popup(proposalStyle(0.75f)) {}

// The two end times only decide whether a divorce still counts. The countdown itself starts from
// the divorce dates in the player's and the user's records.
void ProposeRemainingPopup::open(const UserStatus& user, DateTime userDivorceEnd, DateTime friendDivorceEnd) {
    const DateTime now = serverClock().m_localDttm();
    user_ = user;
    // Both are reset first, so that opening the window for another user does not keep the previous
    // user's dates.
    playerDivorce_.reset();
    userDivorce_.reset();
    if (userDivorceEnd > now) playerDivorce_ = CommonFunc::setDateTime(AppFunc::getUserData().m_user.divorce_dttm);
    if (friendDivorceEnd > now) userDivorce_ = CommonFunc::setDateTime(user.divorce_dttm);
    Popup::open();
}

void ProposeRemainingPopup::openFromCard(const Offer& offer) {
    open(offer.status, offer.playerCoolDownEnd, offer.userCoolDownEnd);
}

// Builds up to two lines, the player's before the other user's, each with at most two units: days
// and hours, hours and minutes, or minutes and seconds. It depends only on its arguments and the
// tunable interval.
std::string ProposeRemainingPopup::countdown(std::optional<DateTime> playerDivorce, std::optional<DateTime> userDivorce,
                                             DateTime now) {
    const std::int64_t interval = AppDefine::tunables().PROPOSE_INTERVAl;
    std::string text;
    const auto add = [&](const std::optional<DateTime>& divorce, std::string label) {
        // A divorce that is absent or past its interval adds no line. At the exact end it passes
        // this test with nothing left, and the check for an empty time drops it.
        if (!divorce || now > divorce->addSeconds(interval)) return;
        // With an interval of 259,200 seconds and 90,000 already gone, 169,200 remain, shown as 1
        // day and 23 hours.
        const TimeSpan left{interval - (now - *divorce).totalSeconds};
        std::string time;
        if (left.days() >= 1) {
            time = T::_("ProposeRemainingPopup#427", left.days());
            if (left.hours() > 0) time += T::_("ProposeRemainingPopup#430", left.hours());
        } else if (left.hours() >= 1) {
            time = T::_("ProposeRemainingPopup#435", left.hours());
            if (left.minutes() > 0) time += T::_("ProposeRemainingPopup#438", left.minutes());
        } else if (left.minutes() >= 1 || left.seconds() >= 1) {
            if (left.minutes() >= 1) time = T::_("ProposeRemainingPopup#453", left.minutes());
            // Whole minutes without seconds take a closing text of their own in place of the
            // seconds.
            time += left.seconds() >= 1 ? T::_("ProposeRemainingPopup#456", left.seconds())
                                        : T::_("ProposeRemainingPopup#460");
        }
        if (time.empty()) return; // less than a second left
        if (!text.empty()) text += "\n";
        text += T::_("ProposeRemainingPopup#464", label, time);
    };
    add(playerDivorce, T::_("ProposeRemainingPopup#411"));
    add(userDivorce, T::_("ProposeRemainingPopup#422"));
    // With no line to show, the window gets a general text instead of staying blank.
    return text.empty() ? T::_("ProposeRemainingPopup#470") : text;
}

void ProposeRemainingPopup::InitView(const View& view) {
    view.text("title", T::_("ProposeRemainingPopup#251"), 60).at(0.5f, 0.87f).bold();
    addFaceHeader(view, user_, T::_("ProposeRemainingPopup#380", user_.name), {0.2f, 0.75f});
    view.text("timeText", "\n" + T::_("ProposeRemainingPopup#382", coolDownHours()), 52)
        .at(0.5f, 0.6f)
        .colored(Palette::red)
        .wrapped(0.88f * view.width());
    explainText = view.text("explainText", "", 60).at(0.5f, 0.35f).colored(Palette::red).fitted(0.9f * view.width());
    view.button("closeBtn", "button_193", bind(&Popup::Hide)).at(0.5f, 0.165f).sound("back");
    // Fills the empty text at once instead of waiting for the next step; explainText must be
    // assigned before this call.
    UpdateIntervalTimer();
}

void ProposeRemainingPopup::onStep() {
    if (isOpen()) UpdateIntervalTimer();
}

// Uses the same clock as open(), so a divorce kept there is measured by the same time here. The
// text object is touched only when the wording has changed.
void ProposeRemainingPopup::UpdateIntervalTimer() {
    std::string text = countdown(playerDivorce_, userDivorce_, serverClock().m_localDttm());
    if (explainText && text != explainText->text()) explainText->ChangeText(std::move(text));
}

} // namespace grelo
