/*
 * Paints the smaller marks: badges, gauges, icons, lettering, plain fills, light effects and
 * vector drawings. Most of the styles trace a shape, fill it from the layer's colours and finish
 * with drawLabel, which sets the icon and caption on top. The two light effects carry no label;
 * they draw in a unit circle that is scaled to the layer's box, so one set of numbers serves every
 * size. Each function works from its layer alone and shares no state with the others.
 */
#include <cmath>

#include "bake/report.h"
#include "bake/styles.h"

namespace grelo::bake::styles {

using namespace palette;

namespace {

// Any value other than `left` or `right` centres the text.
Align alignOf(const Layer& layer) {
    const std::string name = layer.options.text("align");
    return name == "left" ? Align::Left : name == "right" ? Align::Right : Align::Centre;
}

void traceBurst(Canvas& canvas, Box box) {
    // Must be even: outer and inner corners alternate, and an odd count would put two outer ones
    // side by side where the path closes. 28 corners make 14 points.
    constexpr int kCorners = 28;
    canvas.begin();
    for (int i = 0; i < kCorners; ++i) {
        const double reach = i % 2 == 0 ? 0.5 : 0.42;
        const double angle = 2 * kPi * i / kCorners;
        canvas.to({box.centre().x + box.w * reach * std::cos(angle), box.centre().y + box.h * reach * std::sin(angle)});
    }
    canvas.close();
}

/// Runs `draw` where the circle of radius 1 round the origin fills `box`.
void inUnitCircle(Canvas& canvas, Box box, const std::function<void()>& draw) {
    canvas.placed(box.centre(), 0, [&] {
        // Scaling inside `placed` keeps the origin at the box's centre. Width and height must be
        // above zero, as cairo refuses a scale of 0. A box that isn't square turns the circle into
        // an ellipse.
        cairo_scale(canvas.cairo(), box.w / 2, box.h / 2);
        draw();
    });
}

} // namespace

void badge(Canvas& canvas, const Layer& layer) {
    const Colour colour = layer.colour("color", kRed);
    const bool burst = layer.options.has("burst");
    // A short side of 40 gives a ring of 2.2, so the body is inset by 3.4 to hold the ring, one
    // unit of edge and 0.2 to spare.
    const double ring = std::clamp(layer.box.shortSide() * 0.055, 1.2, 2.4);
    const Box body = layer.box.inset(ring + 1.2);
    if (burst) {
        traceBurst(canvas, body);
    } else {
        canvas.roundBox(body, body.h / 2);
    }
    // Both strokes are centred on the path, so half of each lies outside it. The wide one goes
    // first, the white one covers all but its outermost unit, and the fill then hides the inner
    // halves.
    canvas.stroke(layer.colour("edge", colour.outline()), 2 * ring + 2).stroke(kWhite, 2 * ring);
    canvas.fill(body, {{0, colour.lighter(0.3)}, {0.55, colour}, {1, colour.darker(0.15)}});
    const Box inside = burst ? body.inset(body.w * 0.13, body.h * 0.16, body.w * 0.13, body.h * 0.16)
                             : body.inset(body.shortSide() * 0.14, 0.5, body.shortSide() * 0.14, 1);
    drawLabel(canvas, layer, inside, captionOn(layer, colour, body.h * 0.7));
}

void gauge(Canvas& canvas, const Layer& layer) {
    const Colour colour = layer.colour("color", kLeaf);
    // Half a unit keeps the whole of the 1-unit edge stroke inside the layer.
    const Box body = layer.box.inset(0.5);
    const double radius = layer.options.number("radius", body.shortSide() / 2);
    canvas.roundBox(body, radius).fill(body, {{0, colour.lighter(0.35)}, {0.5, colour}, {1, colour.darker(0.3)}});
    canvas.stroke(layer.colour("edge", colour.darker(0.6)), 1);
    const Box shine{body.x + radius * 0.6, body.y + body.h * 0.16, body.w - radius * 1.2, body.h * 0.22};
    canvas.roundBox(shine, radius).fill(kWhite.withAlpha(0.5));
    drawLabel(canvas, layer, body, captionOn(layer, colour, body.h * 0.7));
}

void icon(Canvas& canvas, const Layer& layer) {
    // An icon layer has nothing else to show, so a missing icon stops the bake instead of leaving
    // an empty picture.
    if (!layer.hasIcon()) throw Error("icon= is missing");
    drawIcon(canvas, layer, layer.box.inset(0.5), layer.options.number("line", -1));
}

void title(Canvas& canvas, const Layer& layer) {
    const Colour colour = layer.colour("ink", layer.colour("color", kGold));
    // The ink falls from a lighter tint to the full colour. The halo depends on the box's height,
    // even when `font` sets another size.
    const Lettering lettering{.text = layer.caption,
                              .em = layer.options.number("font", layer.box.h),
                              .ink = colour.lighter(0.65),
                              .lowerInk = colour,
                              .edge = layer.colour("edge", colour.outline()),
                              .edgeWidth = 0.095,
                              .haloWidth = layer.box.h >= 48 ? 0.05 : 0,
                              .align = alignOf(layer)};
    drawLabel(canvas, layer, layer.box, lettering);
}

void text(Canvas& canvas, const Layer& layer) {
    const Lettering lettering{.text = layer.caption,
                              .em = layer.options.number("font", layer.box.h * 0.85),
                              .ink = layer.colour("ink", layer.colour("color", kBrown)),
                              .edge = layer.colour("edge", kBrown),
                              .edgeWidth = layer.options.has("edge") ? 0.115 : 0,
                              .align = alignOf(layer)};
    drawLabel(canvas, layer, layer.box, lettering);
}

void fill(Canvas& canvas, const Layer& layer) {
    const Colour colour = layer.colour("color", kWhite);
    canvas.roundBox(layer.box, layer.options.number("radius", 0));
    // Without `to` both stops are the same colour, which gives a flat fill. The caption is matched
    // to the first colour only.
    canvas.fill(layer.box, {{0, colour}, {1, layer.colour("to", colour)}});
    drawLabel(canvas, layer, layer.box.inset(2), captionOn(layer, colour, std::min(layer.box.h * 0.6, 28.0)));
}

void glow(Canvas& canvas, const Layer& layer) {
    const Colour colour = layer.colour("color", kWhite);
    inUnitCircle(canvas, layer.box, [&] {
        // The stops multiply the colour's own alpha, so a glow at 0.5 passes through 0.35 and 0.09
        // on its way to nothing.
        canvas.circle({}, 1).fillRadial({}, 1,
                                        {{0, colour},
                                         {0.35, colour.withAlpha(colour.a * 0.7)},
                                         {0.7, colour.withAlpha(colour.a * 0.18)},
                                         {1, colour.withAlpha(0)}});
    });
}

void rays(Canvas& canvas, const Layer& layer) {
    const Colour colour = layer.colour("color", kGold.lighter(0.5));
    // The lower limit keeps the divisions below away from zero and the tangent finite. A fraction
    // is dropped, so 14.9 draws 14 rays.
    const int count = static_cast<int>(std::clamp(layer.options.number("count", 14), 3.0, 90.0));
    // Half a ray's width at radius 1. With 14 rays the pitch is 25.7 degrees and each ray covers
    // 12.9, so rays and gaps are equally wide.
    const double spread = std::tan(kPi / count / 2);
    inUnitCircle(canvas, layer.box, [&] {
        for (int i = 0; i < count; ++i) {
            canvas.placed({}, 360.0 * i / count, [&] {
                // The fade ends at radius 1, which hides the triangle's straight outer side.
                canvas.polygon({{0, 0}, {1, -spread}, {1, spread}})
                    .fillRadial({}, 1, {{0.3, colour}, {1, colour.withAlpha(0)}});
            });
        }
    });
}

void svg(Canvas& canvas, const Layer& layer) {
    const double line = layer.options.number("line", 0);
    Fit fit = layer.options.text("align") == "bottom" ? Fit::Bottom : Fit::Centre;
    // `stretch` wins over `align`.
    if (layer.options.has("stretch")) fit = Fit::Stretch;
    // The layer must carry a drawing. Insetting it by `line` leaves room for the outline round it.
    canvas.outlined(layer.colour("edge", kBrown), line,
                    [&] { layer.drawing.value().draw(canvas, layer.box.inset(line), fit); });
}

} // namespace grelo::bake::styles
