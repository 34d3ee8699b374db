/*
 * Carries a preview from loading to closing and tells taps, swipes and long presses apart. Two
 * flags, isShow_ and DLFinish_, meet in ChangeViewState, so filling and opening may come in either
 * order. In the matching view the left preview leads: it holds the right one in right_, its
 * background takes the touches, and its showMatching waits for both fills. Leaving that view goes
 * through setActiveState on the left one.
 */
#include "game/avatar/preview/popup_base.h"

#include <algorithm>

#include "engine/base/fault.h"
#include "engine/input/touches.h"
#include "game/core/layers.h"
#include "game/core/main_camera.h"
#include "game/ui/app_manager.h"
#include "game/ui/item_animations.h"
#include "game/ui/kit/ui_hooks.h"
#include "game/ui/loading.h"
#include "game/ui/sound_player.h"

namespace grelo::AvatarPreview {
namespace {

constexpr Vec3 kRestPosition{0, 0, -10};
/// The avatar on the right covers the resting list of the one on the left.
constexpr float kRightDepth = -5;
constexpr float kBackgroundMargin = 1.05f;
constexpr float kLongHoldSeconds = 0.7f;
constexpr float kSmallestSwipeStep = 1;

/// The first frame fills the left half of the screen, and the second the right.
Vec3 framePosition(int index) {
    const auto place = static_cast<float>(index);
    // With frames 320 wide, index 0 is centred at -160 and index 1 at 160, 5 units nearer.
    return {(place - 0.5f) * FrameSet::size().x, 0, place * kRightDepth};
}

Vec3 firstFramePosition(const PopupBase::Style& style) {
    Vec3 place = framePosition(0);
    if (!style.couple) place.x = style.singleFrameX * FrameSet::size().x;
    return place;
}

Vec2 pointerInWorld() {
    return MainCamera::named("PopupCamera").screenToWorld(touches().pointer());
}

void showWaitOverlay(bool shown) {
    CommonFunc::loadScreenIndicator(shown);
    appManager().loadAndServerObjActive(shown);
    if (!shown) appManager().loadMaskActive(false);
}

} // namespace

PopupBase::PopupBase(Style style, Action popupCloseAction)
    : style_(style), PopupCloseAction_(std::move(popupCloseAction)) {
    node().layer = LayerName::PopUp;
    node().setWorldPosition(kRestPosition);
    const View view(node());
    popupBg_ = view.picture("popupBg", "black_margin").sized(view.size() * kBackgroundMargin).hidden();
    popupBg_->SetOnMouseFunc({.onDown = bindTo(*this, &PopupBase::OnTouchCtrlDown),
                              .onDrag = bindTo(*this, &PopupBase::OnTouchCtrl),
                              .onUp = bindTo(*this, &PopupBase::OnTouchCtrlUp)});

    std::vector<Vec3> places{firstFramePosition(style)};
    if (style.couple) places.push_back(framePosition(1));
    for (const Vec3& place : places) {
        const char* name = !style.couple ? "single" : frames_.empty() ? "husband" : "wife";
        frames_.emplace_back(node().spawn<FrameSet>(name, style.source))->node().position = place;
    }
    wearInfo = node().spawn<WearInfo>("WearInfo", places);
}

void PopupBase::UpdateView(const std::vector<Sitter>& sitters) {
    // Cleared before the reload, so that the ChangeViewState below hides the animations of an open
    // preview until the new ones have come.
    DLFinish_ = false;
    watcher_.emplace(bind(&PopupBase::onFillFinished));
    for (int i = 0; i < std::ssize(frames_); ++i) {
        wearInfo->setInfo(i, at(sitters, i).outfit);
        frames_[i]->fill(sitters[i], *watcher_);
    }
    ChangeViewState(isShow_);
    // With nothing registered no report would come, and DLFinish_ would stay false.
    if (watcher_->DLCount() == 0) watcher_->DLFinishedImpl();
}

void PopupBase::onFillFinished() {
    // Set before the calls below, as ChangeViewState and showMatching both read it.
    DLFinish_ = true;
    ChangeViewState(isShow_);
    AvatarView_();
}

void PopupBase::setActiveState(bool flg) {
    // Opening or closing the left preview first dissolves the matching view, which closes the
    // right one as well.
    if (right_) leaveMatching();
    popupBg_->show(flg);
    wearInfo->ResetPos();
    wearInfo->SetActive(flg);
    ChangeViewState(flg);
    uiHooks().showMenuView(!flg);
}

void PopupBase::setCloseAction(Action clsAct) {
    if (clsAct) closeActions_.push_back(std::move(clsAct));
}

void PopupBase::ChangeViewState(bool flg) {
    isShow_ = flg;
    for (const auto& frame : frames_) frame->show(flg, DLFinish_);
    if (flg && DLFinish_) RandomPlayAvatarAnim();
}

void PopupBase::RandomPlayAvatarAnim() const {
    // The left preview takes in the right one's items, so that play groups can span both avatars.
    // Frames that do not join are handed over in calls of their own.
    Holders together = right_ ? right_->frames_.front()->holders() : Holders();
    for (const auto& frame : frames_) {
        if (style_.joinsPlayGroups) {
            std::ranges::copy(frame->holders(), std::back_inserter(together));
        } else {
            CommonFunc::randomPlayAvatarAnim(frame->holders());
        }
    }
    CommonFunc::randomPlayAvatarAnim(together);
}

void PopupBase::openMatching(PopupBase& left, PopupBase& right) {
    require(&left != &right && !left.style_.couple && !right.style_.couple, "matching takes two single previews");
    for (PopupBase* preview : {&left, &right}) {
        // Closing also breaks up a matching view that this preview was leading, and that clears
        // AvatarView_, so the callback is set afterwards.
        preview->setActiveState(false);
        preview->wearInfo->SetBGActives(true);
        preview->AvatarView_ = left.bind(&PopupBase::showMatching);
    }
    left.right_ = right;
    left.popupBg_->show();
    // The right preview's own frame rests on the left half, so the whole preview shifts by one
    // frame width: with 320, from -160 to 160.
    right.node().setWorldPosition(kRestPosition + framePosition(1) - framePosition(0));
    uiHooks().showMenuView(false);
    showWaitOverlay(true);
    // If both were filled beforehand, no further report would come to trigger this.
    left.showMatching();
}

void PopupBase::showMatching() {
    if (!right_ || !DLFinish_ || !right_->DLFinish_) return;
    // The left one goes last because its animation call covers the right one's items too.
    for (PopupBase* preview : {right_.get(), this}) {
        preview->ChangeViewState(true);
        preview->wearInfo->SetActive(true);
        preview->AvatarView_ = {};
    }
    showWaitOverlay(false);
}

void PopupBase::leaveMatching() {
    // A callback that is still set means showMatching has not got through, so the wait overlay is
    // still up.
    if (AvatarView_) showWaitOverlay(false);
    PopupBase& right = *std::exchange(right_, {});
    for (PopupBase* preview : {this, &right}) {
        preview->AvatarView_ = {};
        preview->wearInfo->SetBGActives(false);
    }
    right.setActiveState(false);
    right.node().setWorldPosition(kRestPosition);
}

void PopupBase::PrepareScalingDisp(bool prepareEnable) {
    if (style_.couple) return;
    // A zoom may end after the preview has been closed, and isShow_ then keeps the list from
    // coming back.
    wearInfo->SetActive(!prepareEnable && isShow_);
    frames_.front()->node().position.x = prepareEnable ? 0 : firstFramePosition(style_).x;
}

Rect PopupBase::GetScreenRect() const {
    return screenGeometry().designRect();
}

std::vector<WearInfo*> PopupBase::panels() const {
    if (right_) return {wearInfo.get(), right_->wearInfo.get()};
    return {wearInfo.get()};
}

void PopupBase::OnTouchCtrlDown() {
    press_ = {.holdPosition = pointerInWorld(), .previous = pointerInWorld()};
}

void PopupBase::OnTouchCtrl() {
    // Stays set after the zoom, so lifting the finger left over from a pinch does not close the
    // preview.
    press_.spent |= isScaling;
    if (isScaling) return;
    const float diffX = pointerInWorld().x - std::exchange(press_.previous, pointerInWorld()).x;
    // The previous position advances on short steps too, so ten steps of 0.5 never add up to a
    // swipe.
    if (swipes() && std::abs(diffX) >= kSmallestSwipeStep) {
        press_.isSwipe = true;
        for (WearInfo* panel : panels()) panel->Swipe(diffX);
    }
    OnLongHoldCheckProcess();
}

void PopupBase::OnLongHoldCheckProcess() {
    press_.holdTime += world().deltaTime();
    // The exchange allows one attempt for each press. If that copies nothing, the press is not
    // spent and its release still counts as a tap.
    if (press_.holdTime < kLongHoldSeconds || std::exchange(press_.isLongHold, true)) return;
    if (!OnCopyHoldItemNameToClipboard()) return;
    press_.spent = true;
    playSE("tap");
}

bool PopupBase::OnCopyHoldItemNameToClipboard() const {
    // Lists that slide must have been opened before a name can be copied.
    if (swipes() && !wearInfo->isOpened()) return false;
    return std::ranges::any_of(
        panels(), [this](const WearInfo* panel) { return panel->CopyHoldItemNameToClipboard(press_.holdPosition); });
}

void PopupBase::OnTouchCtrlUp() {
    if (isScaling) return;
    if (press_.isSwipe) {
        for (WearInfo* panel : panels()) panel->XPosCorrection();
    } else if (!press_.spent) {
        OnBackGroundTap();
    }
}

void PopupBase::OnBackGroundTap() {
    playSE("tap");
    // Hidden before the actions run, so they find isShown() false. In the matching view only the
    // left preview's actions follow.
    setActiveState(false);
    PopupCloseAction_();
    // A close action may add another.
    for (const Action& action : std::vector(closeActions_)) action();
}

} // namespace grelo::AvatarPreview
