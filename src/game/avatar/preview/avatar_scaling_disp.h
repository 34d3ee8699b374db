#pragma once

#include <string_view>

#include "engine/gfx/camera.h"
#include "game/avatar/preview/popup_base.h"
#include "game/ui/touch_checker.h"

namespace grelo {

enum class ScalingStateEnum { Disable, Zoomable, Zooming };

/// Two fingers zoom into an open preview and one then pans it, by moving the camera that draws it. The opener switches
/// to `Zoomable` when it opens a preview, and to `Disable` in the preview's close action.
class AvatarScalingDisp final : public Component {
public:
    using Preview = Handle<AvatarPreview::PopupBase>;

    /// Takes over the checker's pinch and swipe handlers. `AvatarPopupPartner` is the other half of a matching view.
    void SetInfo(std::string_view CameraName, TouchChecker& SceneTouchChecker, Preview AvatarPopupSelf = {},
                 Preview AvatarPopupPartner = {});
    void SetPopupSelf(Preview Popup) { self_ = std::move(Popup); }
    /// Two avatars are shown: they stay where they are, and their lists glide away.
    void SetIsMatching(bool isMatching) { isMatching_ = isMatching; }
    /// `Disable` also ends a zoom that is in effect.
    void ChangeScalingState(ScalingStateEnum State);

private:
    void onStep() override;
    void onDestroy() override;

    void onPinchOut();
    void onPinchIn();
    void onSwipe();
    void zoomBy(float steps);
    void LimitCameraMoving();
    float Magnification() const;
    bool IsMinMagnification() const { return camera_->halfHeight >= maxCameraSize_; }

    /// Tells the previews that a zoom begins or has ended.
    void prepare(bool zooming);
    void endZoom();

    ScalingStateEnum state_ = ScalingStateEnum::Disable;
    Handle<Camera> camera_;
    Handle<TouchChecker> touchChecker_;
    Preview self_;
    Preview partner_;
    Vec3 initCameraPosition_{};
    float maxCameraSize_ = 0;
    bool isMatching_ = false;
    bool isScalingPrepare_ = false;
};

} // namespace grelo
