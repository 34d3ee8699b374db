/*
 * Builds the lessons' confirmation pop-ups for one crop. `TutoCropConfirm` holds the common layout
 * and values, and its two subclasses choose the style, the message keys and whether the rank's
 * rate counts. `setCrop` stores the values and `InitView` makes the widgets; both end in `fill`,
 * so the texts come out right whichever runs first. `TutoPresentConfirm` also lays curtains on its
 * buttons, and its yes acts only after `setTutoPresent050` has armed it.
 */
#include "game/tutorial/screens/tuto_present_confirm.h"

#include <cmath>

#include "game/core/anim_control.h"
#include "game/core/animation_paths.h"
#include "game/core/define_names.h"
#include "game/core/text.h"
#include "game/core/tunables.h"
#include "game/data/app_game_data.h"
#include "game/friends/presents/present_rules.h"
#include "game/tutorial/driver/arming.h"
#include "game/tutorial/driver/tutorial_base.h"
#include "game/tutorial/lessons/tutorial_present.h"
#include "game/ui/widgets/palette.h"

namespace grelo {
namespace {

// Both pop-ups share size, depth and place; only their treatment of the menu differs.
constexpr PopupStyle confirmStyle(bool hidesMenu) {
    return {.size = {0.47535f, 0.87291f}, .depth = 5, .hidesMenu = hidesMenu, .centre = {0.5f, 0.5f}};
}

// `TutoCropConfirm` keeps a reference to its table of words and no copy, so a table must outlive
// the pop-up. At namespace scope these last as long as the program.
const TutoConfirmWords friendWords{.name = "TutoFriendPresentConfirm#218",
                                   .num = "TutoFriendPresentConfirm#246",
                                   .expla = "TutoFriendPresentConfirm#259",
                                   .friName = "TutoFriendPresentConfirm#271",
                                   .friValue = "TutoFriendPresentConfirm#282",
                                   .explain = "TutoFriendPresentConfirm#294",
                                   .numFilled = "TutoFriendPresentConfirm#503",
                                   .friNameFilled = "TutoFriendPresentConfirm#507",
                                   .friValueFilled = "TutoFriendPresentConfirm#510"};

const TutoConfirmWords plainWords{.name = "TutoPresentConfirm#219",
                                  .num = "TutoPresentConfirm#247",
                                  .expla = "TutoPresentConfirm#260",
                                  .friName = "TutoPresentConfirm#272",
                                  .friValue = "TutoPresentConfirm#283",
                                  .explain = "TutoPresentConfirm#295",
                                  .numFilled = "TutoPresentConfirm#467",
                                  .friNameFilled = "TutoPresentConfirm#471",
                                  .friValueFilled = "TutoPresentConfirm#474"};

constexpr float cursorScale = 0.75f;

} // namespace

// Points of 15 at a rate of 1.5 give 22.5 and so 22; -15 gives -22. The float product matters to
// the result: 10 times 0.7f rounds to 7 in single precision, while in double it stays just below 7
// and would be cut to 6.
std::int64_t tutoPresentFriendship(std::int64_t friendly, float rate) {
    const float product = static_cast<float>(friendly) * rate;
    return static_cast<std::int64_t>(std::trunc(product));
}

TutoCropConfirm::TutoCropConfirm(PopupStyle style, const TutoConfirmWords& words)
    : Popup(std::move(style)), words_(words) {}

// Copies the name, explanation and points out of the crop's record, so `fill` needs no game data
// later. `rankRated` decides the friendship: for 15 points and a rate of 1.5 it is 22 when true
// and 15 when false.
void TutoCropConfirm::setCrop(int id, WarehouseKind kind, int num, CropRankEnum rank, std::string receiver,
                              bool rankRated) {
    itemId_ = id;
    kind_ = kind;
    itemNum_ = num;
    rank_ = rank;
    receiver_ = std::move(receiver);
    const AppCrop& crop = AppFunc::getGameData().getCropData(id);
    itemName_ = crop.name + rankSuffix(rank);
    explanation_ = crop.explanation;
    friendship_ = rankRated ? tutoPresentFriendship(crop.friendly, rankRate(rank)) : crop.friendly;
    // Tells a later `InitView` that real values are waiting to replace the words of the empty
    // form.
    hasItem_ = true;
    fill();
}

// An override must call this first if it works on `yesBtn_` or `noBtn_`, since they are made here.
void TutoCropConfirm::InitView(const View& view) {
    const float width = view.width();
    // Built with the words of an empty form; the item, once set, takes their place.
    nameObj_ = view.text("nameObj", T::_(words_.name), 46)
                   .at(0.5f, 0.95f, Anchor::UpperCenter)
                   .verbatim()
                   .fitted(0.9f * width);
    view.item("imgObj", cropItemKind(rank_), itemId_).sized(0.3f * width, 0.3f * width).at(0.25f, 0.72f);
    numObj_ = view.text("numObj", T::_(words_.num), 42).at(0.45f, 0.85f, Anchor::UpperLeft);
    explaObj_ = view.text("explaObj", T::_(words_.expla), 42)
                    .at(0.45f, 0.77f, Anchor::UpperLeft)
                    .aligned(TextAlignment::Left)
                    .verbatim()
                    .wrapped(0.45f * width);
    friName_ = view.text("friName", T::_(words_.friName, AppDefine::FRIENDSHIP_NAME()), 44)
                   .at(0.5f, 0.5f, Anchor::UpperCenter)
                   .fitted(0.9f * width);
    friValue_ = view.text("friValue", T::_(words_.friValue, AppDefine::FRIENDSHIP_NAME()), 44)
                    .at(0.5f, 0.4f, Anchor::UpperCenter);
    view.text("explainObj", T::_(words_.explain, AppDefine::PRESENT_NAME()), 54)
        .at(0.5f, 0.3f, Anchor::UpperCenter)
        .wrapped(0.9f * width);
    // Neither sends anything: the yes waits for the lesson, and the no is there to be read.
    const View::YesNo buttons = view.yesNo(0.15f, {}, {});
    yesBtn_ = buttons.yesBtn;
    noBtn_ = buttons.noBtn;
    if (hasItem_) fill();
}

// `nameObj_` speaks for all five texts, which `InitView` makes together. While it is unset the
// stored values simply wait for the view.
void TutoCropConfirm::fill() {
    if (!nameObj_) return;
    nameObj_->ChangeText(itemName_);
    numObj_->ChangeText(T::_(words_.numFilled, AppDefine::POSSESS_NAME(), itemNum_));
    explaObj_->ChangeText(explanation_);
    friName_->ChangeText(T::_(words_.friNameFilled, receiver_));
    friValue_->ChangeText(T::_(words_.friValueFilled, AppDefine::FRIENDSHIP_NAME(), friendship_));
}

TutoFriendPresentConfirm::TutoFriendPresentConfirm() : TutoCropConfirm(confirmStyle(true), friendWords) {}

// Keeps its own copy of the receiver, which `target` hands out, so the caller's record need not
// live on.
void TutoFriendPresentConfirm::setItem(const UserStatus& target, int id, WarehouseKind kind, int num,
                                       CropRankEnum rank) {
    targetUser_ = target;
    setCrop(id, kind, num, rank, target.name, true);
}

// It leaves the menu as it finds it.
TutoPresentConfirm::TutoPresentConfirm(TutorialBase& base)
    : TutoCropConfirm(confirmStyle(false), plainWords), parentBase_(base) {}

void TutoPresentConfirm::setItem(int id, WarehouseKind kind, int num, CropRankEnum rank) {
    setCrop(id, kind, num, rank, "", false);
}

// The base builds the buttons that the curtains and the arrow below depend on.
void TutoPresentConfirm::InitView(const View& view) {
    TutoCropConfirm::InitView(view);
    Arming& arming = parentBase_.arming();
    arming.curtain(*yesBtn_);
    arming.curtain(*noBtn_);
    // The arrow becomes a sibling of the yes button, so the button's layer and depth can be used
    // for it directly.
    Node& arrow = AnimControl::InstantiateAnimation(PathDefine::ANIM_ARROW, *yesBtn_->node().parent()).node();
    arrow.name = "tutoCursor";
    arrow.SetLayerRecursively(yesBtn_->node().layer);
    arrow.scale = Vec2(cursorScale);
    // The slightly smaller z draws the arrow in front of the button.
    arrow.position = Vec3(yesBtn_->bounds().centre(), yesBtn_->node().position.z - 0.001f);
    // Kept so that `setTutoPresent050` can take the arrow away.
    cursor_ = arrow;
}

// Does nothing until the view is built. The arrow from `InitView` goes first, because arming
// points at the button with a cursor of its own.
void TutoPresentConfirm::setTutoPresent050(int nextTutoScene) {
    if (!yesBtn_) return;
    if (Node* arrow = cursor_.get()) arrow->destroy();
    // `tutorialPresent` is looked up at the tap and not here, so the present lesson must exist by
    // then.
    parentBase_.arming().arm(
        *yesBtn_, CursorPlace::UpsideDown,
        [this, nextTutoScene] { parentBase_.tutorialPresent->scene = nextTutoScene; }, "tap");
}

} // namespace grelo
