#pragma once

#include <memory>
#include <vector>

#include "engine/gfx/sprite.h"
#include "platform/device_cameras.h"

namespace grelo {

/// The background of a photo: the live picture of one of the device's cameras, or plain white without one.
class CameraView final : public Component {
public:
    /// Cameras deliver landscape pictures, so the view lies across the portrait screen and is turned upright.
    explicit CameraView(Vec2 screenSize);

    /// Steps to the next camera. The picture is mirrored whenever the facing changes.
    void changeCamera();
    void stop() { feed_.reset(); }

private:
    void onStep() override;
    void setCamTexture();

    Sprite& sprite_;
    std::vector<platform::CameraDevice> cameraDevices_;
    std::unique_ptr<platform::CameraFeed> feed_;
    std::size_t selectCamIdx_ = 0;
};

} // namespace grelo
