#include "game/ui/aspect_curtains.h"

#include <array>

#include "engine/gfx/pictures.h"
#include "engine/gfx/sprite.h"
#include "engine/input/collider.h"
#include "game/core/layers.h"
#include "game/core/screen_geometry.h"

namespace grelo {
namespace {

constexpr float curtainDepth = -9;
/// Above, below, right and left of the opening.
constexpr std::array<Vec2, 4> sides = {{{0, 1}, {0, -1}, {1, 0}, {-1, 0}}};

} // namespace

AspectCurtains::AspectCurtains() {
    node().layer = LayerName::AspectCurtain;
    node().position.z = curtainDepth;
    initAspect();
}

void AspectCurtains::initAspect() {
    const ScreenGeometry& geometry = screenGeometry();
    const Vec2 size = geometry.screenSize();
    const Vec2 opening = CommonFunc::isPortrait() ? size : geometry.m_screenRect.size();

    node().destroyChildren();
    for (std::size_t i = 0; i < sides.size(); ++i) {
        Node& curtain = node().addChild("AspCurtain" + std::to_string(i));
        curtain.moveTo(sides[i] * (opening + size) * 0.5f);
        // Opaque black, whatever colour the margin picture has: the screen's edge is not part of the scene.
        curtain.add<Sprite>(pictures().get("Image/black_margin"), size).color = {0, 0, 0, 1};
        curtain.add<Collider>();
    }
}

} // namespace grelo
