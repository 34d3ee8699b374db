#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/picture.h"
#include "engine/scene/world.h"

namespace grelo::platform {

struct CameraDevice {
    std::string name;
    bool isFrontFacing = false;
};

/// The live picture of a camera, which runs for as long as this object lives.
class CameraFeed {
public:
    virtual ~CameraFeed() = default;

    /// The newest frame.
    virtual Picture picture() = 0;
    /// Degrees by which the picture must be turned clockwise to stand upright.
    virtual float rotation() const = 0;
};

/// The device's cameras. This one has none, and photos get a plain background.
class DeviceCameras : public Service {
public:
    virtual std::vector<CameraDevice> devices() const { return {}; }
    /// Null when the camera cannot be started. Size and rate are wishes.
    virtual std::unique_ptr<CameraFeed> open(const CameraDevice& /*device*/, Vec2 /*size*/, int /*frameRate*/) {
        return nullptr;
    }
    virtual void playShutterSound();
};

inline DeviceCameras& deviceCameras() {
    return world().service<DeviceCameras>();
}

} // namespace grelo::platform
