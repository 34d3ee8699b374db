#pragma once

#include <string>

#include "bake/canvas.h"

namespace grelo::bake {

enum class Align { Left, Centre, Right };

/// A caption in the game's bold face. It shrinks, and narrows a little, to fit its box.
struct Lettering {
    std::string text;
    /// The largest em, in units.
    double em = 24;
    Colour ink = palette::kBrown;
    /// The ink at the foot of each line.
    Colour lowerInk = ink;
    Colour edge = palette::kBrown;
    /// The outline and a white halo outside it, as fractions of the em.
    double edgeWidth = 0;
    double haloWidth = 0;
    Align align = Align::Centre;

    /// The width that `draw` would cover in `box`.
    double width(Box box) const;
    void draw(Canvas& canvas, Box box) const;
};

/// Draws a colour emoji as large as `box` allows.
void drawEmoji(Canvas& canvas, const std::string& emoji, Box box, bool onBottom);

} // namespace grelo::bake
