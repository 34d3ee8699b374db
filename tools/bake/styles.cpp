/*
 * Looks up drawing styles by name and holds the helpers for putting captions and icons on a layer.
 * `captionOn` chooses the lettering for a given ground, and `drawLabel` places that lettering
 * beside the icon that `drawIcon` draws.
 */
#include "bake/styles.h"

#include "bake/report.h"

namespace grelo::bake {

// The table is static, so the returned reference stays valid and can be kept. "digits" draws with
// the same function as "title" but accepts other options.
const Style& Style::named(std::string_view name) {
    static constexpr Style kStyles[] = {
        {"button", styles::button, "radius", "0,1"},
        {"round", styles::round, "", "0,1"},
        {"tile", styles::tile, "radius", "0,1"},
        {"sticker", styles::sticker, "", "0,1"},
        {"tab", styles::tab, "radius aside", "0:selected,1:normal"},
        {"plate", styles::plate, "radius stitch line"},
        {"well", styles::well, "radius"},
        {"wood", styles::wood, "radius"},
        {"frame", styles::frame, "rim paper header radius leaves"},
        {"balloon", styles::balloon, "tail tip radius"},
        {"ribbon", styles::ribbon, "aside"},
        {"badge", styles::badge, "burst"},
        {"gauge", styles::gauge, "radius"},
        {"icon", styles::icon, "line align"},
        {"title", styles::title, "align"},
        {"digits", styles::title, "align pad"},
        {"text", styles::text, "align"},
        {"fill", styles::fill, "to radius"},
        {"glow", styles::glow},
        {"rays", styles::rays, "count"},
        {"svg", styles::svg, "file id layer view stretch align line"},
    };
    for (const Style& style : kStyles) {
        if (style.name == name) return style;
    }
    throw Error("unknown style '{}'", name);
}

namespace styles {

using namespace palette;

Lettering captionOn(const Layer& layer, Colour ground, double em) {
    // Light grounds count as paper and get brown ink by default, others white.
    const bool onPaper = ground.brightness() > 0.86;
    Lettering caption{.text = layer.caption, .em = layer.options.number("font", em)};
    caption.ink = layer.colour("ink", onPaper ? kBrown : kWhite);
    // The lower ink differs only for the default white; an ink chosen in the options, or any ink
    // on paper, stays one flat colour.
    caption.lowerInk = layer.options.has("ink") || onPaper ? caption.ink : Colour::rgb(0xFFF4D6);
    caption.edge = layer.colour("edge", ground.outline());
    // Only light ink gets an edge, and on paper it has to be lighter still: a brightness of 0.7
    // has one on a dark ground but none on paper.
    caption.edgeWidth = caption.ink.brightness() > (onPaper ? 0.8 : 0.6) ? 0.115 : 0;
    return caption;
}

// A negative `line` asks for the default width. For an emoji that is 3 percent of the box's
// shorter side, kept within 1 to 2.2: a side of 50 gives 1.5, and one of 100 gives 2.2.
void drawIcon(Canvas& canvas, const Layer& layer, Box box, double line) {
    if (!layer.hasIcon()) return;
    // Our own drawings bring their outline; an emoji needs one to match them.
    if (line < 0) line = layer.drawing ? 0 : std::clamp(box.shortSide() * 0.03, 1.0, 2.2);
    const bool onBottom = layer.options.text("align") == "bottom";
    // The drawing is inset by the width of the line, which leaves room for the outline within the
    // box.
    canvas.outlined(layer.colour("edge", kBrown), line, [&] {
        if (layer.drawing) {
            layer.drawing->draw(canvas, box.inset(line), onBottom ? Fit::Bottom : Fit::Centre);
        } else {
            drawEmoji(canvas, layer.options.text("icon"), box.inset(line), onBottom);
        }
    });
}

void drawLabel(Canvas& canvas, const Layer& layer, Box box, const Lettering& caption) {
    if (!layer.hasIcon()) return caption.draw(canvas, box);
    if (caption.text.empty()) return drawIcon(canvas, layer, box);
    // The height, the width and the type size each limit the icon: a box of 200 by 40 with an em
    // of 20 allows 36.8, 60 and 32, so the side is 32.
    const double side = std::min({box.h * 0.92, box.w * 0.3, caption.em * 1.6});
    const double lead = side * 1.12;
    // Measured in the room that the icon and its gap leave, so that the two together can be
    // centred as one.
    const double width = caption.width(box.inset(lead, 0, 0, 0));
    const double left = box.centre().x - (lead + width) / 2;
    drawIcon(canvas, layer, {left, box.centre().y - side / 2, side, side});
    caption.draw(canvas, {left + lead, box.y, width, box.h});
}

} // namespace styles

} // namespace grelo::bake
