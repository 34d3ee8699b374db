#pragma once

#include "bake/layer.h"
#include "bake/lettering.h"

/// The game's look. The numbers in these functions are the artwork, in design units or fractions of the layer's box.
namespace grelo::bake::styles {

// Things to press.
void button(Canvas& canvas, const Layer& layer);
void round(Canvas& canvas, const Layer& layer);
void tile(Canvas& canvas, const Layer& layer);
void sticker(Canvas& canvas, const Layer& layer);
void tab(Canvas& canvas, const Layer& layer);

// Things to write on.
void plate(Canvas& canvas, const Layer& layer);
void well(Canvas& canvas, const Layer& layer);
void wood(Canvas& canvas, const Layer& layer);
void frame(Canvas& canvas, const Layer& layer);
void balloon(Canvas& canvas, const Layer& layer);
void ribbon(Canvas& canvas, const Layer& layer);

// Marks, lettering and light.
void badge(Canvas& canvas, const Layer& layer);
void gauge(Canvas& canvas, const Layer& layer);
void icon(Canvas& canvas, const Layer& layer);
void title(Canvas& canvas, const Layer& layer);
void text(Canvas& canvas, const Layer& layer);
void fill(Canvas& canvas, const Layer& layer);
void glow(Canvas& canvas, const Layer& layer);
void rays(Canvas& canvas, const Layer& layer);
void svg(Canvas& canvas, const Layer& layer);

/// The layer's caption as it reads best on `ground`: brown on paper, outlined white on a colour.
Lettering captionOn(const Layer& layer, Colour ground, double em);
/// The layer's icon; a negative `line` chooses an outline to suit the size.
void drawIcon(Canvas& canvas, const Layer& layer, Box box, double line = -1);
/// The layer's icon and caption side by side, centred in `box`.
void drawLabel(Canvas& canvas, const Layer& layer, Box box, const Lettering& caption);

} // namespace grelo::bake::styles
