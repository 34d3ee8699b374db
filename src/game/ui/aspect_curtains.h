#pragma once

#include <array>

#include "engine/gfx/mask.h"
#include "engine/gfx/sprite.h"

namespace grelo {

/// Covers the screen outside the design rectangle: four opaque quads of the rectangle's size on its sides, which also
/// swallow the touches there, over a large curtain from which a mask cuts the rectangle out. In portrait the whole
/// screen is in use, and they stand outside it.
class AspectCurtains final : public Component {
public:
    AspectCurtains();

    /// Fits the curtains to the screen geometry and the orientation, around the main camera.
    void initAspect();

private:
    Sprite& marginCurtain(Handle<Sprite>& curtain, const char* name);

    std::array<Handle<Sprite>, 4> aspCurtainList;
    Handle<Sprite> aspCurtain;
    Handle<Sprite> portAspCurtain;
    Handle<Mask> aspCutMask;
};

} // namespace grelo
