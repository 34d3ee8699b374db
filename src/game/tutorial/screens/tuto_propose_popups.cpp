/*
 * Shows two pop-ups of the proposal lesson and keeps their buttons under curtains until the lesson
 * arms the yes. Data and view may come in either order: setInfo stores what it gets and sets
 * filled_, InitView builds the texts, and whichever runs second puts the data into them. The
 * setTutoPropose steps need the built buttons, and they remove the waiting arrow before arming. A
 * tap then writes the next scene into the lesson, at once in the answer pop-up but only after the
 * engagement show in the proposal.
 */
#include "game/tutorial/screens/tuto_propose_popups.h"

#include "game/core/anim_control.h"
#include "game/core/animation_paths.h"
#include "game/core/date_time.h"
#include "game/core/text.h"
#include "game/couple/proposal/engage_show.h"
#include "game/couple/proposal/proposal_parts.h"
#include "game/data/app_func.h"
#include "game/menu/short_menu_func.h"
#include "game/tutorial/driver/arming.h"
#include "game/tutorial/driver/tutorial_base.h"
#include "game/tutorial/lessons/tutorial_propose.h"
#include "game/ui/loading.h"
#include "game/ui/messages.h"
#include "game/ui/widgets/palette.h"

namespace grelo {
namespace {

/// A proposal waits a day for its answer.
constexpr int answerSeconds = 86400;
constexpr float cursorScale = 0.75f;

/// The arrow that stands over a pop-up until the lesson points it at the control it arms.
Node& waitingCursor(const GUI3DTextureBase& near, Vec2 at) {
    // The arrow becomes a sibling of `near`, so `at` and the depth below count in the same space
    // as the position of `near`, which must therefore have a parent.
    Node& arrow = AnimControl::InstantiateAnimation(PathDefine::ANIM_ARROW, *near.node().parent()).node();
    arrow.name = "tutoCursor";
    arrow.SetLayerRecursively(near.node().layer);
    arrow.scale = Vec2(cursorScale);
    // The slightly smaller z puts the arrow in front of the control; at the same depth the two
    // could hide each other.
    arrow.position = Vec3(at, near.node().position.z - 0.001f);
    return arrow;
}

} // namespace

// The proposal

TutoProposeApply::TutoProposeApply(TutorialBase& base)
    : Popup({.size = {0.50535f, 0.87291f}, .depth = 5}), parentBase(base) {}

// May be called again with another user; each call writes the name and the deadline anew.
void TutoProposeApply::setInfo(const UserStatus& target, UserWearAvatar outfit) {
    user = target;
    avatar = std::move(outfit);
    filled_ = true;
    fill();
}

void TutoProposeApply::InitView(const View& view) {
    const float width = 0.9f * view.width();
    view.text("title", T::_("TutoProposeApply#197"), 60).at(0.5f, 0.92f).fitted(width);
    nameObj = view.text("nameObj", T::_("TutoProposeApply#212"), 52)
                  .colored(Palette::red)
                  .verbatim()
                  .fitted(width)
                  .at(0.5f, 0.8f);
    timeText =
        view.text("timeText", T::_("TutoProposeApply#225"), 52).colored(Palette::red).fitted(width).at(0.5f, 0.7f);
    view.text("explainObj", T::_("TutoProposeApply#238"), 48).wrapped(width).at(0.5f, 0.6f);
    explainText =
        view.text("explainText", T::_("TutoProposeApply#251"), 52).colored(Palette::red).wrapped(width).at(0.5f, 0.4f);
    yesBtn = view.button("yesBtn", "button_022").at(0.75f, 0.13f);
    noBtn = view.button("noBtn", "button_023").at(0.25f, 0.13f);
    parentBase.arming().curtain(*yesBtn);
    parentBase.arming().curtain(*noBtn);
    tutoCursor = waitingCursor(*yesBtn, yesBtn->bounds().centre());
    // Covers a setInfo that came before the view was built; its own fill() found no texts and
    // returned.
    if (filled_) fill();
}

void TutoProposeApply::fill() {
    // nameObj stands for the whole view here: InitView makes all three texts before it calls this.
    if (!nameObj) return;
    nameObj->ChangeText(user.name);
    // The player's partner is of the other sex.
    const char* partner = AppFunc::player().sex == SexEnum::Man ? "TutoProposeApply#338" : "TutoProposeApply#337";
    // The word for the partner is translated first and then put into the translated sentence, so
    // both keys have to exist in each language.
    explainText->ChangeText(T::_("TutoProposeApply#339", T::_(partner)));
    // The deadline is fixed at the moment of filling and does not move while the pop-up is open.
    // Filled on 5 March at 14:30, it reads 6 March, 14:30.
    const DateTime deadline = DateTime::now().addSeconds(answerSeconds);
    timeText->ChangeText(T::_("TutoProposeApply#344", deadline.year(), deadline.month(), deadline.day(),
                              deadline.hour(), deadline.minute()));
}

// Does nothing before the view is built, so the lesson has to wait until yesBtn exists; otherwise
// no control is armed and the lesson stands still.
void TutoProposeApply::setTutoPropose030(int nextTutoScene) {
    if (!yesBtn) return;
    if (Node* arrow = tutoCursor.get()) arrow->destroy();
    parentBase.arming().arm(
        *yesBtn, CursorPlace::UpsideDown, [this, nextTutoScene] { propose(nextTutoScene); }, "ok");
}

/// Nothing is sent: the engagement plays, and the lesson goes on once it has ended by itself.
void TutoProposeApply::propose(int nextTutoScene) {
    CommonFunc::loadScreenIndicator(false);
    // The menu stays off for the whole show. Only the callback below turns it on again, so the
    // show has to reach its end.
    ShortMenuFunc::setShortMenuActive(false, ShortMenuFunc::Target::WholeView);
    // A copy, so that the closing message names the person proposed to even if setInfo replaces
    // `user` during the show.
    const std::string name = user.name;
    // The scene is set in here and not at the tap, or the lesson's next step would run underneath
    // the show. The callback reaches the lesson through this pop-up, which therefore has to
    // outlive the show.
    parentBase.engageShow->startShow(bind([this, name, nextTutoScene] {
        parentBase.tutorialPropose->scene = nextTutoScene;
        ShortMenuFunc::setShortMenuActive(true, ShortMenuFunc::Target::WholeView);
        showMessage(T::_("TutoProposeApply#484", name));
    }));
    Hide();
}

// The answer

TutoProposeRequest::TutoProposeRequest(TutorialBase& base)
    : Popup({.size = {0.47535f, 0.87291f}, .depth = 5, .hidesMenu = true}), parentBase(base) {}

// Works before and after InitView: the name is written only if its text exists, and setLimitTime
// tests its own text.
void TutoProposeRequest::setInfo(const UserStatus& proposer, std::string limit, UserWearAvatar outfit) {
    user = proposer;
    limitTime = std::move(limit);
    avatar = std::move(outfit);
    filled_ = true;
    if (nameObj) nameObj->ChangeText(user.name);
    setLimitTime();
}

void TutoProposeRequest::InitView(const View& view) {
    const float width = 0.9f * view.width();
    view.text("title", T::_("TutoProposeRequest#203"), 60).at(0.5f, 0.92f).fitted(width);
    nameObj = view.text("nameObj", T::_("TutoProposeRequest#218"), 48)
                  .colored(Palette::red)
                  .verbatim()
                  .fitted(width)
                  .at(0.5f, 0.7f);
    timeText =
        view.text("timeText", T::_("TutoProposeRequest#231"), 48).colored(Palette::red).fitted(width).at(0.5f, 0.55f);
    view.text("explainObj", T::_("TutoProposeRequest#244"), 46).wrapped(width).at(0.5f, 0.35f);
    // Three of our buttons side by side would touch in this narrower window.
    constexpr float buttonScale = 0.9f;
    yesBtn = view.button("yesBtn", "button_022").scaled(buttonScale).at(0.8f, 0.15f);
    auto& noBtn = view.button("noBtn", "button_031").scaled(buttonScale).at(0.2f, 0.15f);
    auto& endBtn = view.button("endBtn", "button_030").scaled(buttonScale).at(0.5f, 0.15f);
    // The arrow waits over the middle of the window and not over the yes, as it does in the
    // proposal; arming brings the pointer to the button.
    tutoCursor = waitingCursor(*yesBtn, view.box().centre());
    // Only the yes is kept as a member, because it alone is armed later. The other two need no
    // handle once their curtains are down.
    for (GUI3DTextureBase* button : {&*yesBtn, &noBtn, &endBtn}) parentBase.arming().curtain(*button);
    if (filled_) nameObj->ChangeText(user.name);
    setLimitTime();
}

// The time left shrinks while the pop-up is up, so it is worked out again on each step; a closed
// pop-up skips the work.
void TutoProposeRequest::onStep() {
    if (isOpen()) setLimitTime();
}

void TutoProposeRequest::setLimitTime() {
    if (!timeText) return;
    const TimeLeft left = timeLeftUntil(limitTime);
    std::string shown = T::_("TutoProposeRequest#453", left.hours, left.minutes);
    // The text is touched only when the shown minute changes. With 5 hours and 12 minutes left,
    // the steps of that minute build the same string and change nothing; the first step at 5 hours
    // and 11 minutes replaces it.
    if (shown != timeText->text()) timeText->ChangeText(std::move(shown));
}

void TutoProposeRequest::setTutoPropose090(int nextTutoScene) {
    if (!yesBtn) return;
    if (Node* arrow = tutoCursor.get()) arrow->destroy();
    // No answer goes: the tap only moves the lesson on.
    parentBase.arming().arm(
        *yesBtn, CursorPlace::Corner, [this, nextTutoScene] { parentBase.tutorialPropose->scene = nextTutoScene; },
        "ok");
}

} // namespace grelo
