#pragma once

#include <string_view>

#include "game/ui/kit/view.h"

namespace grelo {

class Scroller;

/// The root of a scene that is one titled list above the global menu.
class ListScene : public Component {
protected:
    /// Where buttons stand beside the list, as a fraction of the screen's width from its edge.
    static constexpr float sideColumn = 0.071f;

    /// Readies the scene and the global menu, and builds the backdrop, the title and the empty list. The list's marks
    /// and taps follow `markSlack` and `tapReach` as a `ScrollerStyle` has them.
    Scroller& openScene(std::string_view titlePicture, float markSlack = -1, float tapReach = 0);

    /// The design rectangle.
    View GUI;
};

} // namespace grelo
