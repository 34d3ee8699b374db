#pragma once

#include "engine/scene/component.h"

namespace grelo {

/// Four opaque black curtains that cover the screen outside the design rectangle and swallow the touches there. In
/// portrait the whole screen is in use, and they stand outside it.
class AspectCurtains final : public Component {
public:
    AspectCurtains();

    /// Fits the curtains to the screen geometry.
    void initAspect();
};

} // namespace grelo
