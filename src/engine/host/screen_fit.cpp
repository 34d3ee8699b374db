/*
 * Works out the screen's size in points for a surface, and where a screen fits centred on one.
 */
#include "engine/host/screen_fit.h"

#include <algorithm>

namespace grelo {

void measureScreen(Screen& screen, Vec2 pixels) {
    const Vec2 lying(std::max(pixels.x, pixels.y), std::min(pixels.x, pixels.y));
    const Vec2 densities = lying / designSize;
    // The tighter side decides: 2272 by 1400 pixels give densities 2 and 2.1875, so the density is
    // 2 and the screen 1136 by 700.
    screen.density = std::min(densities.x, densities.y);
    // The tight side is set, not divided, so that it is exact.
    screen.size = densities.x < densities.y ? Vec2(designSize.x, lying.y / screen.density)
                                            : Vec2(lying.x / screen.density, designSize.y);
    screen.size = glm::max(screen.size, designSize);
}

Rect letterbox(Vec2 screenSize, Vec2 pixels) {
    const Vec2 size = glm::round(screenSize * std::min(pixels.x / screenSize.x, pixels.y / screenSize.y));
    const Vec2 corner = glm::floor((pixels - size) * 0.5f);
    return {corner.x, corner.y, size.x, size.y};
}

} // namespace grelo
