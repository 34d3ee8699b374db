#pragma once

#include "engine/base/math.h"
#include "engine/scene/screen.h"

namespace grelo {

/// The rectangle that every screen holds, in points.
inline constexpr Vec2 designSize{1136, 640};

/// Makes the screen a landscape one of the surface's shape, just large enough for the design rectangle.
void measureScreen(Screen& screen, Vec2 pixels);

/// The largest centred rectangle of the screen's shape on a surface, in whole pixels.
Rect letterbox(Vec2 screenSize, Vec2 pixels);

} // namespace grelo
