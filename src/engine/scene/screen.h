#pragma once

#include "engine/base/math.h"
#include "engine/scene/world.h"

namespace grelo {

/// The surface that the game draws on, as the game sees it. The host keeps it up to date and fits it into the window.
class Screen final : public Service {
public:
    /// In points, which are world units.
    Vec2 size{1136, 640};
    /// Pixels for each point.
    float density = 1;

    bool portrait() const { return size.y > size.x; }

    /// Turns the screen: width and height change places, and the window follows.
    void requestPortrait(bool wanted) {
        if (portrait() != wanted) size = {size.y, size.x};
    }
};

inline Screen& screen() {
    return world().service<Screen>();
}

} // namespace grelo
