#include "platform/device_cameras.h"

#include "engine/audio/audio.h"

namespace grelo::platform {

void DeviceCameras::playShutterSound() {
    audio().playEffect("Sound/se/shutter");
}

} // namespace grelo::platform
