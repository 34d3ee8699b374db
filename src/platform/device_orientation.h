#pragma once

#include "engine/scene/world.h"

namespace grelo::platform {

enum class LandscapeSide { Left, Right };

/// How the device is held. A desktop never leaves its first side.
struct DeviceOrientation final : Service {
    /// The side on which it last lay in landscape.
    LandscapeSide m_lastLandscapeType = LandscapeSide::Left;
};

inline DeviceOrientation& deviceOrientation() {
    return world().service<DeviceOrientation>();
}

} // namespace grelo::platform
