/*
 * Paints the game's pressable layers: raised keys, a free-standing sticker and a clipped tab.
 * Three of the styles pass a body box to drawKey and then lay icon and caption inside the face it
 * returns, so the key has to be painted before its label. Labels run side by side through
 * drawLabel or stacked through drawStack. Nothing is kept between calls: sizes derive from the
 * layer's box, and options such as `color` and `edge` replace the default colours.
 */
#include "bake/styles.h"

namespace grelo::bake::styles {

using namespace palette;

namespace {

/// Leaves room for the shadow, which is also where a pressed button sinks to.
Box bodyOf(const Layer& layer) {
    return layer.box.inset(2, 1, 2, 4);
}

/// A sweet-like key with a darker base and a shine. Returns its face.
Box drawKey(Canvas& canvas, const Layer& layer, Box body, double radius, Colour colour) {
    // A body 40 units square gets a 1.6 outline and a 3.4 base. The clamps keep both visible on
    // tiny keys and slim on large ones.
    const double line = std::clamp(body.shortSide() * 0.04, 1.2, 2.2);
    const double base = std::clamp(body.h * 0.085, 2.0, 6.0);
    const Box inside = body.inset(line);
    const Box face = inside.inset(0, 0, 0, base);
    // A radius of 36 on a key 50 high is cut to 25, which gives a pill. The inner boxes subtract
    // their inset from this radius so that the curves stay parallel.
    radius = std::min(radius, body.shortSide() / 2);
    canvas.roundBox(body, radius).shadow(3).fill(layer.colour("edge", colour.outline()));
    // The dark fill shows only at the foot: within the clip, the same shape raised by `base` is
    // painted over the rest.
    canvas.roundBox(inside, radius - line).fill(colour.darker(0.5)).clipped([&] {
        canvas.roundBox(inside.moved(0, -base), radius - line)
            .fill(face, {{0, colour.lighter(0.42)}, {0.5, colour}, {1, colour.darker(0.1)}});
    });
    canvas.roundBox(inside.inset(1.2), radius - line - 1.2).stroke(kWhite.withAlpha(0.28), 1.2);
    canvas.roundBox(inside.inset(2.5), radius - line - 2.5).clipped([&] {
        const Box shine{face.x, face.y, face.w, std::min(face.h * 0.5, 30.0)};
        canvas.roundBox(shine, shine.h / 3).fill(shine, {{0, kWhite.withAlpha(0.45)}, {1, kWhite.withAlpha(0.04)}});
    });
    const double glint = std::min(face.shortSide(), 56.0);
    const double fromCorner = radius * 0.3 + glint * 0.12;
    canvas.placed({inside.x + fromCorner, inside.y + fromCorner * 0.92}, -42,
                  [&] { canvas.ellipse(Box::around({}, glint * 0.2, glint * 0.09)).fill(kWhite.withAlpha(0.85)); });
    return face;
}

/// The icon above, and the caption across its foot.
void drawStack(Canvas& canvas, const Layer& layer, Box box, const Lettering& caption, double overlap) {
    if (!layer.hasIcon()) return caption.draw(canvas, box);
    if (caption.text.empty()) return drawIcon(canvas, layer, box);
    const auto lines = static_cast<double>(1 + std::ranges::count(caption.text, '\n'));
    // One line at em 20 takes 27 units and two take 49, but never more than 62% of the box, so the
    // icon keeps some height.
    const double height = std::min(box.h * 0.62, caption.em * (0.25 + 1.1 * lines));
    // An overlap of 0 ends the icon where the caption's strip begins, while 0.5 lets it run behind
    // the strip's upper half. The caption comes second so that it lies on top.
    drawIcon(canvas, layer, box.inset(box.w * 0.06, 0, box.w * 0.06, height * (1 - overlap)));
    caption.draw(canvas, {box.x, box.bottom() - height, box.w, height});
}

} // namespace

void button(Canvas& canvas, const Layer& layer) {
    const Colour colour = layer.colour("color", kOrange);
    const Box body = bodyOf(layer);
    const double radius = layer.options.number("radius", std::min(body.h / 2, 36.0));
    const Box face = drawKey(canvas, layer, body, radius, colour);
    const double side = std::min(3 + radius * 0.3, face.w * 0.12);
    drawLabel(canvas, layer, face.inset(side, 2.5, side, 1), captionOn(layer, colour, std::min(face.h * 0.56, 30.0)));
}

void round(Canvas& canvas, const Layer& layer) {
    const Colour colour = layer.colour("color", kOrange);
    const Box body = bodyOf(layer).fitted(1, 1);
    const Box face = drawKey(canvas, layer, body, body.w / 2, colour);
    if (layer.hasIcon() && !layer.caption.empty()) {
        // The lettering is chosen for kWood, not for the key's colour, because this caption spans
        // the whole layer and hangs one unit below the key.
        Lettering caption = captionOn(layer, kWood, std::min(body.h * 0.24, 22.0));
        caption.edgeWidth *= 1.3;
        drawIcon(canvas, layer, face.inset(face.w * 0.18, face.h * 0.1, face.w * 0.18, face.h * 0.22));
        const double height = caption.em * 1.4;
        caption.draw(canvas, {layer.box.x, body.bottom() + 1 - height, layer.box.w, height});
    } else {
        // Icon and caption are never both present here, so drawStack gives the whole of this box
        // to the one there is.
        const Box inside = face.inset(face.w * (layer.hasIcon() ? 0.17 : 0.09)).moved(0, 1);
        drawStack(canvas, layer, inside, captionOn(layer, colour, face.h * 0.5), 0);
    }
}

void tile(Canvas& canvas, const Layer& layer) {
    const Colour colour = layer.colour("color", Colour::rgb(0xFFEFC6));
    const Box body = bodyOf(layer);
    const double radius = layer.options.number("radius", std::min(body.shortSide() * 0.22, 24.0));
    const Box face = drawKey(canvas, layer, body, radius, colour);
    const double margin = std::clamp(face.shortSide() * 0.055, 3.0, 6.0);
    const Colour thread = colour.brightness() > 0.86 ? kWood.withAlpha(0.5) : kWhite.withAlpha(0.65);
    canvas.roundBox(face.inset(margin), radius - margin - 1).stitch(thread, 1.2, 4);
    const Box inside = face.inset(margin + 2, margin + 4, margin + 2, margin + 1);
    if (layer.hasIcon()) {
        // A pale halo behind the icon, centred above the middle because the caption takes the
        // foot.
        const Point heart{inside.centre().x, inside.y + inside.h * 0.38};
        const double reach = inside.shortSide() * 0.46;
        canvas.circle(heart, reach).fillRadial(heart, reach, {{0.5, kWhite.withAlpha(0.7)}, {1, kWhite.withAlpha(0)}});
    }
    drawStack(canvas, layer, inside, captionOn(layer, colour, std::clamp(face.h * 0.2, 14.0, 24.0)), 0);
}

void sticker(Canvas& canvas, const Layer& layer) {
    // The margin of 2.5 exceeds the 2-unit white outline, which would otherwise touch the layer's
    // edge.
    const Box body = layer.box.inset(2.5, 2.5, 2.5, 4.5);
    Lettering caption = captionOn(layer, layer.colour("color", kWood), std::clamp(body.h * 0.25, 13.0, 24.0));
    caption.edgeWidth *= 1.3;
    canvas.outlined(kWhite, 2, [&] { drawStack(canvas, layer, body, caption, 0.5); });
}

void tab(Canvas& canvas, const Layer& layer) {
    const bool selected = layer.look == Look::Selected;
    const Colour accent = layer.colour("color", kOrange);
    const Colour colour = selected ? accent : Colour::rgb(0xF6E6C0).mix(accent, 0.06);
    const Box shown = layer.box.inset(1.5, selected ? 1 : 1 + layer.box.h * 0.09, 1.5, 0);
    const double radius = layer.options.number("radius", std::min(shown.h * 0.36, 18.0));
    // The body runs two radii past the foot and the clip cuts it off there, so only the top
    // corners look round. With a radius of 18 the lower curves start 18 units out of sight.
    const Box body = shown.inset(0, 0, 0, -2 * radius);
    canvas.roundBox(layer.box, 0).clipped([&] {
        canvas.roundBox(body, radius).fill(layer.colour("edge", selected ? colour.outline() : kWood.darker(0.3)));
        canvas.roundBox(body.inset(2), radius - 2)
            .fill(shown, {{0, colour.lighter(0.45)}, {0.55, colour}, {1, colour.darker(selected ? 0.1 : 0.2)}});
        canvas.roundBox(body.inset(5.5), radius - 5)
            .stitch(selected ? kWhite.withAlpha(0.7) : kWood.withAlpha(0.4), 1.1, 3.5);
    });
    // Sized from the layer's box, not from `shown`, so that selecting a tab doesn't resize its
    // caption.
    const Lettering caption = captionOn(layer, selected ? colour : kCream, std::min(layer.box.h * 0.44, 25.0));
    // Room at the right end for a figure that the game writes on the tab.
    const double aside = layer.options.number("aside", 0);
    // An aside of 30 makes the right inset 39 against 9 on the left, which moves the label's
    // centre 15 units left.
    drawLabel(canvas, layer, shown.inset(9, 7, 9 + aside, 2), caption);
}

} // namespace grelo::bake::styles
