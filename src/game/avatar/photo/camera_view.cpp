/*
 * Shows a camera's frames on a sprite that covers the turned screen. `setCamTexture` opens a feed,
 * and `onStep` takes over its frame and rotation; after `stop` the last frame stays, as `onStep`
 * then returns at once.
 */
#include "game/avatar/photo/camera_view.h"

#include "engine/scene/node.h"
#include "engine/scene/screen.h"

namespace grelo {
namespace {

constexpr int CAM_FPS = 24;
constexpr float kUpright = -90;

} // namespace

// Width and height are swapped: for a 900 by 1600 screen the sprite is 1600 by 900 before the
// turn.
CameraView::CameraView(Vec2 screenSize)
    : sprite_(node().add<Sprite>(Picture::white(), Vec2(screenSize.y, screenSize.x))),
      cameraDevices_(platform::deviceCameras().devices()) {
    node().rotation = kUpright;
    if (!cameraDevices_.empty()) setCamTexture();
}

void CameraView::changeCamera() {
    if (cameraDevices_.empty()) return;
    const bool facedFront = cameraDevices_[selectCamIdx_].isFrontFacing;
    selectCamIdx_ = (selectCamIdx_ + 1) % cameraDevices_.size();
    // Going from front to back and on to front flips twice, which restores the first state.
    if (cameraDevices_[selectCamIdx_].isFrontFacing != facedFront) sprite_.flipY = !sprite_.flipY;
    setCamTexture();
}

void CameraView::setCamTexture() {
    // A device may be unable to run two cameras at once.
    stop();
    sprite_.picture = Picture::white();
    feed_ = platform::deviceCameras().open(cameraDevices_[selectCamIdx_], sprite_.size * screen().density, CAM_FPS);
}

void CameraView::onStep() {
    if (!feed_) return;
    if (Picture frame = feed_->picture()) sprite_.picture = std::move(frame);
    node().rotation = -feed_->rotation();
}

} // namespace grelo
