/*
 * Paints the surfaces that hold writing: plates, sunken wells, wooden boards, frames, speech
 * balloons and ribbons. Each style builds up from back to front, with shadow and edge first, then
 * body, then decoration, and sets the label last so that nothing covers it. Many steps reuse the
 * path left by the step before, so a fill, stroke or clip without a shape of its own depends on
 * the call just above it. Random grain is seeded from the box, which makes a repeated bake come
 * out the same.
 */
#include <cmath>
#include <random>

#include "bake/report.h"
#include "bake/styles.h"

namespace grelo::bake::styles {

using namespace palette;

namespace {

// A short side of 40 gives 12, and from there `largest` takes over. A `radius` option is used as
// it is, without that cap.
double radiusOf(const Layer& layer, double largest) {
    return layer.options.number("radius", std::min(layer.box.shortSide() * 0.3, largest));
}

void writeOn(Canvas& canvas, const Layer& layer, Box box, Colour ground) {
    // The side margin is 6% of the width up to 8 units, so narrow boxes keep most of their room
    // for the words.
    const double side = std::min(8.0, box.w * 0.06);
    drawLabel(canvas, layer, box.inset(side, 2, side, 2), captionOn(layer, ground, std::min(box.h * 0.58, 28.0)));
}

// Streaks start and end outside `box`, so the caller has to clip. Every call of `between` uses up
// a random number, which means that adding, dropping or reordering one changes the whole pattern.
void drawGrain(Canvas& canvas, Box box, Colour colour) {
    // The seed depends on size alone: boards of 200 by 50 both get 6250 and the same grain,
    // wherever they lie.
    std::minstd_rand random(static_cast<unsigned>(box.w * 31 + box.h));
    const auto between = [&](double low, double high) {
        return std::lerp(low, high, static_cast<double>(random()) / std::minstd_rand::max());
    };
    for (double y = box.y + 3; y < box.bottom(); y += between(3, 7)) {
        // Each row starts up to 60 units left of the box so that the streaks don't line up at its
        // edge. The step here is only the gap; the streak's own length is added in the body.
        for (double x = box.x - between(0, 60); x < box.right(); x += between(10, 40)) {
            const double length = between(50, 150);
            const double sway = between(-3, 3);
            const Colour streak = between(0, 1) < 0.65 ? colour.darker(0.8) : colour.lighter(0.6);
            // The two control points sway to opposite sides, which bends the streak into a shallow
            // S.
            canvas.begin().to({x, y}).curve({x + length / 3, y + sway}, {x + length * 2 / 3, y - sway},
                                            {x + length, y});
            canvas.stroke(streak.withAlpha(0.2), between(0.6, 1.5));
            x += length;
        }
    }
}

void drawNail(Canvas& canvas, Point at, double radius) {
    canvas.circle(at, radius).fill(Colour::rgb(0xF6D98A)).stroke(kBrown.withAlpha(0.8), 0.9);
    canvas.circle({at.x - radius * 0.25, at.y - radius * 0.3}, radius * 0.35).fill(kWhite);
}

// Drawn along the x axis from the stem at the origin to the tip at `length`, then turned by
// `degrees`. The gradient turns with it.
void drawLeaf(Canvas& canvas, Point stem, double degrees, double length, Colour colour) {
    canvas.placed(stem, degrees, [&] {
        // The curves reach three quarters of the way to their control points: a leaf 20 long has a
        // bulge of 8.4 and is 6.3 wide on either side.
        const double bulge = length * 0.42;
        canvas.begin().to({0, 0}).curve({length * 0.2, -bulge}, {length * 0.75, -bulge}, {length, 0});
        canvas.curve({length * 0.75, bulge}, {length * 0.2, bulge}, {0, 0}).close();
        canvas.fill({0, -bulge, 0, 2 * bulge}, {{0, colour.lighter(0.35)}, {1, colour.darker(0.15)}});
        canvas.stroke(colour.outline(), 1.3);
        canvas.begin().to({0, 0}).to({length * 0.7, 0}).stroke(colour.darker(0.6), 0.9);
    });
}

/// A daisy whose leaves run along both edges from a corner; `degrees` is 0 for the top left.
void drawSprig(Canvas& canvas, Point at, double degrees) {
    canvas.placed(at, degrees, [&] {
        drawLeaf(canvas, {3, -2}, -8, 21, kLeaf);
        drawLeaf(canvas, {-2, 3}, 98, 19, kLeaf.darker(0.15));
        // All the outlines go down before any white, so each petal's fill hides the lines that
        // cross it and only the flower's outer contour remains. In a single loop, later outlines
        // would cut across earlier petals.
        for (int petal = 0; petal < 5; ++petal) {
            canvas.placed({}, 72 * petal, [&] { canvas.circle({5, 0}, 4.1).stroke(kBrown, 2.4); });
        }
        for (int petal = 0; petal < 5; ++petal) {
            canvas.placed({}, 72 * petal, [&] { canvas.circle({5, 0}, 4.1).fill(kWhite); });
        }
        canvas.circle({}, 3.2).fill(kGold).stroke(kOrange.darker(0.3), 0.9);
    });
}

// The order must match kNames in tailSide, which casts an index to this type.
enum class Side { Top, Right, Bottom, Left, None };

Side tailSide(const Layer& layer) {
    constexpr std::string_view kNames[] = {"up", "right", "down", "left", "none"};
    const std::string name = layer.options.text("tail", "down");
    const auto* found = std::ranges::find(kNames, name);
    // A misspelt side is an error, whereas a missing option means `down`.
    if (found == std::end(kNames)) throw Error("unknown tail '{}'", name);
    return static_cast<Side>(found - kNames);
}

// Traces clockwise from the top left corner and leaves the path for the caller to paint. The tail
// is put in while its edge is being walked, so its points run left to right at the top but right
// to left at the bottom. With Side::None no tail is added.
void traceBalloon(Canvas& canvas, Box body, double radius, Side side, double tip, double length) {
    radius = std::min(radius, body.shortSide() / 2);
    const Box centres = body.inset(radius);
    const double half = length * 0.62;
    const auto along = [&](double from, double size) {
        // Keeps the tail's foot on the straight part between the corners. For a side of 200, a
        // radius of 20 and a length of 16 the slack is 70, so a tip of 0.9 asks for 80 and gets
        // 70. A side too short for any slack has its tail in the middle.
        const double slack = std::max(0.0, size / 2 - radius - half);
        return from + size / 2 + std::clamp((tip - 0.5) * size, -slack, slack);
    };
    const double x = along(body.x, body.w);
    const double y = along(body.y, body.h);
    canvas.begin().corner({centres.x, centres.y}, radius, 180);
    if (side == Side::Top) canvas.to({x - half, body.y}).to({x, body.y - length}).to({x + half, body.y});
    canvas.corner({centres.right(), centres.y}, radius, 270);
    if (side == Side::Right)
        canvas.to({body.right(), y - half}).to({body.right() + length, y}).to({body.right(), y + half});
    canvas.corner({centres.right(), centres.bottom()}, radius, 0);
    if (side == Side::Bottom)
        canvas.to({x + half, body.bottom()}).to({x, body.bottom() + length}).to({x - half, body.bottom()});
    canvas.corner({centres.x, centres.bottom()}, radius, 90);
    if (side == Side::Left) canvas.to({body.x, y + half}).to({body.x - length, y}).to({body.x, y - half});
    canvas.close();
}

} // namespace

void plate(Canvas& canvas, const Layer& layer) {
    const Colour colour = layer.colour("color", kCream);
    // Pale plates take a woody edge, since their own outline colour isn't used above a brightness
    // of 0.86.
    const Colour edge =
        layer.colour("edge", colour.brightness() > 0.86 ? colour.darker(0.5).mix(kWood, 0.65) : colour.outline());
    const double line = layer.options.number("line", layer.box.shortSide() < 36 ? 1.4 : 2);
    const double radius = radiusOf(layer, 14);
    // Half the line is added on each side because the stroke straddles the path.
    const Box body = layer.box.inset(1 + line / 2, 0.5 + line / 2, 1 + line / 2, 2 + line / 2);
    // Under a translucent plate the shadow would show through, so it is drawn for opaque colours
    // only.
    if (colour.a == 1) canvas.roundBox(body, radius).shadow(2.5);
    canvas.roundBox(body, radius).fill(body, {{0, colour.lighter(0.3)}, {0.5, colour}, {1, colour.darker(0.07)}});
    // A derived edge is made opaque even on a translucent plate; an edge given as an option keeps
    // its own alpha.
    canvas.stroke(edge.withAlpha(layer.options.has("edge") ? edge.a : 1), line);
    if (layer.options.has("stitch")) {
        const Colour thread = colour.brightness() > 0.86 ? edge.withAlpha(0.6) : kWhite.withAlpha(0.7);
        canvas.roundBox(body.inset(5), radius - 4).stitch(thread, 1.2, 4);
    } else {
        canvas.roundBox(body.inset(line / 2 + 0.7), radius - line).stroke(kWhite.withAlpha(0.45 * colour.a), 1.2);
    }
    // Stitching runs 5 units inside the body, so the writing moves in by 4 more.
    writeOn(canvas, layer, body.inset(layer.options.has("stitch") ? 4 : 0), colour);
}

void well(Canvas& canvas, const Layer& layer) {
    const Colour colour = layer.colour("color", Colour::rgb(0xF6E8C6));
    const double radius = radiusOf(layer, 12);
    const Box body = layer.box.inset(1, 1, 1, 2);
    // A light lip one unit lower. The fill that follows covers its upper part and leaves a gleam
    // along the foot.
    canvas.roundBox(body.moved(0, 1), radius).stroke(kWhite.withAlpha(0.6), 1.5);
    canvas.roundBox(body, radius).fill(colour).clipped([&] {
        // The strokes add up to a soft inner shadow, darkest where all three overlap. The path
        // sits on the top edge, 1 unit outside the sides and 4 below the foot, so the widest
        // stroke reaches 3.5 units in at the top, 2.5 at the sides and not at all at the bottom.
        for (double width : {3.0, 5.0, 7.0}) {
            canvas.roundBox(body.inset(-1, 0, -1, -4), radius).stroke(kBrown.withAlpha(0.06), width);
        }
    });
    canvas.roundBox(body, radius).stroke(layer.colour("edge", colour.darker(0.45).mix(kWood, 0.4)), 1.4);
    writeOn(canvas, layer, body, colour);
}

void wood(Canvas& canvas, const Layer& layer) {
    const Colour colour = layer.colour("color", Colour::rgb(0xCB9557));
    const double radius = radiusOf(layer, 12);
    const Box body = layer.box.inset(2, 1, 2, 3.5);
    // The foot is inset by 5 against 2 for the darker board beneath, which leaves a 3-unit base in
    // view.
    const Box face = body.inset(2, 2, 2, 5);
    canvas.roundBox(body, radius).shadow(3).fill(layer.colour("edge", kBrown));
    canvas.roundBox(body.inset(2), radius - 2).fill(colour.darker(0.5));
    canvas.roundBox(face, radius - 2).fill(face, {{0, colour.lighter(0.22)}, {1, colour.darker(0.12)}});
    // Clips to the face just filled; another shape traced in between would move the grain.
    canvas.clipped([&] { drawGrain(canvas, face, colour); });
    canvas.roundBox(face.inset(0.8), radius - 3).stroke(kWhite.withAlpha(0.25), 1.2);
    const Box nails = face.inset(8);
    for (double x : {nails.x, nails.right()}) {
        // A low board has one nail at each end, and from 60 units up there is one in every corner.
        if (face.h < 60) {
            drawNail(canvas, {x, face.centre().y}, 2.4);
        } else {
            for (double y : {nails.y, nails.bottom()}) drawNail(canvas, {x, y}, 2.6);
        }
    }
    // On a wide board these 7 units and the 8 from writeOn clear the nails, which end at most 10.6
    // units in.
    writeOn(canvas, layer, face.inset(7, 0, 7, 0), colour);
}

void frame(Canvas& canvas, const Layer& layer) {
    const Colour colour = layer.colour("color", Colour::rgb(0xCB9557));
    const Colour paper = layer.colour("paper", kCream);
    const Colour edge = layer.colour("edge", colour.outline());
    const double rim = layer.options.number("rim", std::min(10.0, layer.box.shortSide() * 0.11));
    const double radius = radiusOf(layer, 26);
    const double header = layer.options.number("header", 0);
    const Box body = layer.box.inset(2, 1, 2, 3);
    // The header widens the top rim but can't make it thinner than the others. A header of 40 with
    // a rim of 10 starts the sheet 40 units down.
    const Box sheet = body.inset(rim, std::max(rim, header), rim, rim);
    const double sheetRadius = std::max(2.0, radius - rim * 0.85);

    // The grain follows the rim all the way round, so that it survives being stretched.
    canvas.roundBox(body, radius).shadow(3).fill(edge);
    canvas.roundBox(body.inset(2), radius - 2).fill(body, {{0, colour.lighter(0.2)}, {1, colour.darker(0.14)}});
    canvas.roundBox(body.inset(2.9), radius - 2.9).stroke(colour.lighter(0.6).withAlpha(0.7), 1.3);
    canvas.roundBox(body.inset(rim * 0.6), radius - rim * 0.6).stroke(colour.darker(0.7).withAlpha(0.22), 0.8);

    canvas.roundBox(sheet, sheetRadius).stroke(colour.darker(0.75), 2.6);
    // Replaces the wood instead of blending with it, so a translucent `paper` makes a window in
    // the frame. OVER has to be restored before anything else is painted, or the shading would
    // erase the paper.
    cairo_set_operator(canvas.cairo(), CAIRO_OPERATOR_SOURCE);
    canvas.fill(paper);
    cairo_set_operator(canvas.cairo(), CAIRO_OPERATOR_OVER);
    canvas.clipped([&] {
        // Shades the sheet along the rim in layers: a rim of 10 gives half widths of 2, 4, 6.5 and
        // 9.5, densest at the edge.
        for (double width : {0.4, 0.8, 1.3, 1.9}) {
            canvas.roundBox(sheet.moved(0, 0.8), sheetRadius).stroke(colour.withAlpha(0.06), width * rim);
        }
    });
    if (layer.options.has("leaves")) {
        drawSprig(canvas, {body.x + 11, body.y + 12}, 0);
        drawSprig(canvas, {body.right() - 11, body.bottom() - 11}, 180);
    }
    // With a header the caption goes on the wooden band and is matched to the wood; otherwise it
    // goes on the sheet and is matched to the paper.
    if (header > 0) {
        writeOn(canvas, layer, {sheet.x, body.y + 2, sheet.w, header - 3}, colour);
    } else {
        writeOn(canvas, layer, sheet, paper);
    }
}

void balloon(Canvas& canvas, const Layer& layer) {
    const Colour colour = layer.colour("color", Colour::rgb(0xFFFEF8));
    const Side side = tailSide(layer);
    const double length = std::clamp(layer.box.shortSide() * 0.16, 6.0, 16.0);
    // Only the tail's side gives up room, by exactly the tail's length, so the tip stays inside
    // the layer.
    const auto room = [&](Side at) { return side == at ? length : 0; };
    const Box body =
        layer.box.inset(2, 1.5, 2, 3).inset(room(Side::Left), room(Side::Top), room(Side::Right), room(Side::Bottom));
    traceBalloon(canvas, body, radiusOf(layer, 20), side, layer.options.number("tip", 0.5), length);
    canvas.shadow(2.5).fill(body, {{0, colour.lighter(0.25)}, {1, colour.darker(0.04)}});
    canvas.stroke(layer.colour("edge", colour.outline().lighter(0.12)), 2);
    writeOn(canvas, layer, body.inset(2), colour);
}

void ribbon(Canvas& canvas, const Layer& layer) {
    const Colour colour = layer.colour("color", kCoral);
    const Colour edge = layer.colour("edge", colour.outline());
    const Box all = layer.box.inset(2, 1.5, 2, 2);
    const double drop = all.h * 0.17;
    const double tail = std::min(all.h * 0.5, all.w * 0.12);
    const Box band = all.inset(tail, 0, tail, drop);
    // The two ends mirror each other through `inward`. They are painted before the band, which
    // covers their inner parts.
    for (const auto& [end, inward] : {std::pair(all.x, 1.0), std::pair(all.right(), -1.0)}) {
        // The tail reaches 0.55 of its length behind the band, so no gap opens between them.
        const double fold = end + inward * tail * 1.55;
        const double top = all.y + drop * 1.2;
        canvas.polygon({{end, top},
                        {fold, top},
                        {fold, all.bottom()},
                        {end, all.bottom()},
                        {end + inward * tail * 0.45, (top + all.bottom()) / 2}});
        canvas.fill(all, {{0, colour}, {1, colour.darker(0.35)}}).stroke(edge, 2);
        // The small dark triangle below the band reads as the cloth folding back. Its height is
        // `drop`, the amount by which the band stops short of the foot.
        canvas.polygon({{end + inward * (tail + 2), band.bottom()}, {fold, band.bottom()}, {fold, all.bottom()}});
        canvas.fill(colour.darker(0.85)).stroke(edge, 2);
    }
    canvas.roundBox(band, 5).shadow(2.5).fill(band,
                                              {{0, colour.lighter(0.35)}, {0.45, colour}, {1, colour.darker(0.15)}});
    canvas.stroke(edge, 2);
    const double hem = std::min(5.0, band.h * 0.11);
    for (double y : {band.y + hem, band.bottom() - hem}) {
        canvas.begin().to({band.x + 6, y}).to({band.right() - 6, y}).stitch(kWhite.withAlpha(0.65), 1.1, 4);
    }
    // Room at the right end for a figure that the game writes on the ribbon.
    const double aside = layer.options.number("aside", 0);
    drawLabel(canvas, layer, band.inset(10, hem, 10 + aside, hem),
              captionOn(layer, colour, std::min(band.h * 0.58, 40.0)));
}

} // namespace grelo::bake::styles
