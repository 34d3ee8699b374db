#pragma once

#include <string_view>

#include "game/ui/kit/view.h"

namespace grelo {

class Scroller;

/// Where the list lies, in fractions of the screen, and the backdrop whose frame holds it: the help and quest
/// lists' unless told otherwise.
struct ListWindow {
    Vec2 centre{0.4991f, 0.5039f};
    Vec2 size{0.71309f, 0.80091f};
    std::string_view backdrop = "window_024";
};

/// The root of a scene that is one titled list above the global menu.
class ListScene : public Component {
protected:
    /// Where buttons stand beside the list, as a fraction of the screen's width from its edge.
    static constexpr float sideColumn = 0.071f;

    /// Readies the scene and the global menu, and builds the backdrop, the title and the empty list. The list's marks
    /// and taps follow `markSlack` and `tapReach` as a `ScrollerStyle` has them.
    Scroller& openScene(std::string_view titlePicture, ListWindow window = {}, float markSlack = -1,
                        float tapReach = 0);

    /// Centred at the top unless moved.
    Handle<GUI3DTextureBase> title;
    /// The design rectangle.
    View GUI;
};

} // namespace grelo
