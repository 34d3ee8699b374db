/*
 * Zooms by shrinking the camera's half height and pans by moving the camera, then puts both back
 * when the zoom ends. onStep prepares the previews when a second finger lands, and the pinch
 * handlers do nothing before that. SetInfo has to come first, since it records the size and
 * position that serve as the outer limit and the state to return to.
 */
#include "game/avatar/preview/avatar_scaling_disp.h"

#include <algorithm>

#include "game/core/main_camera.h"
#include "game/core/screen_geometry.h"

namespace grelo {
namespace {

/// The smallest view, as a share of the whole.
constexpr float MaxMagnification = 0.3f;
constexpr float ZoomSpeed = 20;

} // namespace

void AvatarScalingDisp::SetInfo(std::string_view CameraName, TouchChecker& SceneTouchChecker, Preview AvatarPopupSelf,
                                Preview AvatarPopupPartner) {
    // Ends a running zoom while the old camera and previews are still held, so the size read below
    // is a resting one.
    ChangeScalingState(ScalingStateEnum::Disable);
    camera_ = MainCamera::named(CameraName);
    maxCameraSize_ = camera_->halfHeight;
    initCameraPosition_ = camera_->node().position;
    self_ = std::move(AvatarPopupSelf);
    partner_ = std::move(AvatarPopupPartner);
    isMatching_ = false;

    touchChecker_ = SceneTouchChecker;
    SceneTouchChecker.onPinchedOut = bind(&AvatarScalingDisp::onPinchOut);
    SceneTouchChecker.onPinchedIn = bind(&AvatarScalingDisp::onPinchIn);
    SceneTouchChecker.onSwiped = bind(&AvatarScalingDisp::onSwipe);
}

void AvatarScalingDisp::ChangeScalingState(ScalingStateEnum State) {
    state_ = State;
    if (State == ScalingStateEnum::Disable) endZoom();
}

void AvatarScalingDisp::onStep() {
    if (state_ == ScalingStateEnum::Disable || !self_) return;
    if (touches().all().size() < 2) {
        // With the view still enlarged the zoom goes on, which lets the remaining finger pan.
        if (IsMinMagnification()) endZoom();
    } else if (!isScalingPrepare_) {
        prepare(true);
    }
}

void AvatarScalingDisp::onDestroy() {
    endZoom();
}

void AvatarScalingDisp::prepare(bool zooming) {
    isScalingPrepare_ = zooming;
    if (self_ && !(zooming && isMatching_)) self_->PrepareScalingDisp(zooming);
    // Ending reaches the partner even if isMatching_ has been cleared since the start, so its
    // isScaling is reset too.
    for (const Preview& preview : {self_, isMatching_ || !zooming ? partner_ : Preview()}) {
        if (!preview) continue;
        preview->isScaling = zooming;
        if (zooming && isMatching_) preview->wearInfo->MoveForcedOutsideScreen();
    }
}

void AvatarScalingDisp::endZoom() {
    if (!isScalingPrepare_) return;
    prepare(false);
    // The previews are released even when there is no camera to restore.
    if (!camera_) return;
    camera_->halfHeight = maxCameraSize_;
    camera_->node().position = initCameraPosition_;
}

float AvatarScalingDisp::Magnification() const {
    return screenGeometry().m_screenRect.height * 0.5f / camera_->halfHeight;
}

void AvatarScalingDisp::onPinchOut() {
    if (!isScalingPrepare_) return;
    state_ = ScalingStateEnum::Zooming;
    zoomBy(1);
}

void AvatarScalingDisp::onPinchIn() {
    if (isScalingPrepare_) zoomBy(-1);
}

void AvatarScalingDisp::zoomBy(float steps) {
    // The step is constant on the screen, not in the world. On a screen 1000 high, a half height
    // of 500 shrinks by 20, and one of 250 by 10.
    const float size = camera_->halfHeight - steps * ZoomSpeed / Magnification();
    camera_->halfHeight = std::clamp(size, maxCameraSize_ * MaxMagnification, maxCameraSize_);
    LimitCameraMoving();
}

void AvatarScalingDisp::onSwipe() {
    // The state stays Zooming after endZoom, so the size check is what stops a pan at full view.
    if (state_ != ScalingStateEnum::Zooming || IsMinMagnification()) return;
    const Vec2 from = camera_->screenToWorld(touchChecker_->prevTouchPos);
    // The camera moves against the finger, which keeps the same point of the world under it.
    camera_->node().moveBy(from - camera_->screenToWorld(touchChecker_->touchPos()));
    LimitCameraMoving();
}

void AvatarScalingDisp::LimitCameraMoving() {
    if (!self_) return;
    // Only what shows between the aspect curtains counts as seen.
    const Rect limits = self_->GetScreenRect();
    // With limits from -320 to 320 and the view at half size, this is 160 and the centre may go
    // from -160 to 160. At full size the centre is pinned to the middle.
    const Vec2 half = limits.size() * 0.5f * (camera_->halfHeight / maxCameraSize_);
    const Vec2 centre = camera_->node().position;
    camera_->node().moveTo(glm::min(glm::max(centre, limits.min() + half), limits.max() - half));
}

} // namespace grelo
