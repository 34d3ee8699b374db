/*
 * Shows a pending divorce request with a countdown and two buttons; the side given at construction
 * picks the wording and what the yes button does. show() stores the deadline and the way back, and
 * each step refreshes the time while the window is open. Yes sends a command: success ends in
 * leave(), which changes to the friend scene, while a refusal takes the same path as the no
 * button.
 */
#include "game/couple/pending_divorce_popup.h"

#include <algorithm>

#include "game/core/dates.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/net/command.h"
#include "game/ui/messages.h"
#include "game/ui/scene_switch.h"

namespace grelo {
namespace {

struct Texts {
    std::string title;
    std::string unnamedPartner;
    std::string explanation;
    /// Stands until the deadline fills it.
    std::string blankTime;
};

Texts textsOf(PendingDivorcePopup::Side side) {
    if (side == PendingDivorcePopup::Side::Applicant) {
        return {T::_("DivorceApplyConfirm#186"), T::_("DivorceApplyConfirm#206"), T::_("DivorceApplyConfirm#242"),
                T::_("DivorceApplyConfirm#224")};
    }
    return {T::_("DivorceInviteRequest#193"), T::_("DivorceInviteRequest#212"), T::_("DivorceInviteRequest#248"),
            T::_("DivorceInviteRequest#230")};
}

/// By the device's clock.
std::int64_t minutesUntil(const std::string& deadline) {
    if (deadline.empty()) return 0;
    // Part minutes are dropped and a past deadline gives 0. With 7,505 seconds left the result is
    // 125, which setLimitTime splits into 2 hours and 5 minutes.
    return std::max<std::int64_t>((CommonFunc::setDateTime(deadline) - DateTime::now()).totalSeconds / 60, 0);
}

} // namespace

PendingDivorcePopup::PendingDivorcePopup(Side side)
    : Popup({.size = {0.47535f, 0.87291f}, .hidesMenu = true}), side_(side) {}

void PendingDivorcePopup::show(std::string deadline, Action onNo) {
    limitTime = std::move(deadline);
    onNo_ = std::move(onNo);
    open();
    // Comes after open(), because setLimitTime writes through timeText, which InitView assigns.
    setLimitTime();
}

// The offer supplies only the way back; the deadline comes from the player's own record.
void PendingDivorcePopup::openFromCard(const Offer& offer) {
    show(AppFunc::getUserData().m_user.divorceDttm, offer.putCardBack);
}

void PendingDivorcePopup::InitView(const View& view) {
    const bool applicant = side_ == Side::Applicant;
    const Texts texts = textsOf(side_);
    const std::string& partner = AppFunc::getUserData().m_user.partnerName;
    const int lineSize = applicant ? 56 : 52;
    const float width = 0.88f * view.width();

    view.text("title", texts.title, 60).at(0.5f, 0.92f);
    view.text("nameObj", partner.empty() ? texts.unnamedPartner : partner, lineSize).at(0.5f, 0.7f).verbatim();
    timeText = view.text("timeText", texts.blankTime, lineSize).at(0.5f, 0.55f).colored(Palette::red).fitted(width);
    view.text("explainObj", texts.explanation, applicant ? 50 : 46).at(0.5f, 0.35f).wrapped(width);

    const View::YesNo buttons =
        view.yesNo(0.15f, bind(applicant ? &PendingDivorcePopup::cancelDivorce : &PendingDivorcePopup::acceptDivorce),
                   bind(&PendingDivorcePopup::OnNo));
    if (applicant) buttons.yesBtn->sound("cancel");
}

void PendingDivorcePopup::onStep() {
    if (isOpen()) setLimitTime();
}

void PendingDivorcePopup::setLimitTime() {
    const std::int64_t left = minutesUntil(limitTime);
    std::string text = side_ == Side::Applicant ? T::_("DivorceApplyConfirm#405", left / 60, left % 60)
                                                : T::_("DivorceInviteRequest#409", left / 60, left % 60);
    // This runs on every step, but the wording changes only once a minute, so an equal text is
    // left alone.
    if (text != timeText->text()) timeText->ChangeText(std::move(text));
}

void PendingDivorcePopup::OnNo() {
    Hide();
    onNo_();
}

// Codes 1 and 2 have their own messages and other refusals share one. After a refusal OnNo hides
// the window and runs the opener's action, just as if the player had declined.
void PendingDivorcePopup::cancelDivorce() {
    command("couple.cancel_divorce")
        .refusal(1, T::_("DivorceApplyConfirm#505"))
        .refusal(2, T::_("DivorceApplyConfirm#509"))
        .otherwise(T::_("DivorceApplyConfirm#513"))
        .afterRefusal(bind(&PendingDivorcePopup::OnNo))
        .send(bind([this] {
            // openFromCard takes its deadline from this field, so the withdrawn request must not
            // stay in it.
            AppFunc::getUserData().m_user.divorceDttm.clear();
            leave(T::_("DivorceApplyConfirm#487"));
        }));
}

void PendingDivorcePopup::acceptDivorce() {
    command("couple.accept_divorce")
        .refusal(1, T::_("DivorceInviteRequest#509"))
        .refusal(2, T::_("DivorceInviteRequest#512"))
        .otherwise(T::_("DivorceInviteRequest#516"))
        .afterRefusal(bind(&PendingDivorcePopup::OnNo))
        .send(bind([this] {
            // Stored before leave() starts the scene change. A withdrawal leaves the friend kind
            // as it was.
            AppFunc::getGameData().m_friendKind = FriendKind::FriendList;
            leave(T::_("DivorceInviteRequest#493"));
        }));
}

void PendingDivorcePopup::leave(std::string message) {
    Hide();
    showMessage(std::move(message));
    CommonFunc::changeScene("Friend");
}

} // namespace grelo
