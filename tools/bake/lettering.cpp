/*
 * Fits captions into boxes and draws them, and draws emoji as pictures. A caption is split into
 * lines, each shaped by Pango at one fixed size, and `Setting` then works out the em and the
 * horizontal squeeze that fit the box. `Lettering::width` and `Lettering::draw` both build a
 * `Setting`, so the measured width agrees with the drawn one. Drawing traces the outlines anew for
 * each pass, from the halo inwards to the ink.
 */
#include "bake/lettering.h"

#include <pango/pangocairo.h>

#include <vector>

#include "bake/line.h"
#include "bake/report.h"

namespace grelo::bake {

namespace {

constexpr const char* kCaptionFont = "Noto Sans CJK TC Bold";
constexpr const char* kEmojiFont = "Noto Color Emoji";
/// The one size at which the emoji font has pictures; captions are shaped at it too, and scaled as outlines.
constexpr double kShapedEm = 109;
constexpr double kLinePitch = 1.12;
constexpr double kBaselineBelowMiddle = 0.38;
constexpr double kNarrowest = 0.84;

using Layout = std::unique_ptr<PangoLayout, decltype(&g_object_unref)>;

Layout shape(const std::string& text, const char* font) {
    PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    cairo_font_options_t* options = cairo_font_options_create();
    // Hinted advances would not scale evenly, and the widths measured at this size are reused at
    // every other.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    Layout layout(pango_layout_new(context), g_object_unref);
    // The layout holds its own reference to the context.
    g_object_unref(context);

    PangoFontDescription* description = pango_font_description_from_string(font);
    pango_font_description_set_absolute_size(description, kShapedEm * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), description);
    pango_font_description_free(description);
    pango_layout_set_text(layout.get(), text.c_str(), -1);
    // Pango would otherwise draw a box with the character's code in place of the missing glyph.
    if (pango_layout_get_unknown_glyphs_count(layout.get()) > 0) throw Error("no font can draw '{}'", text);
    return layout;
}

double widthInEms(const Layout& layout) {
    int width = 0;
    pango_layout_get_size(layout.get(), &width, nullptr);
    return width / kShapedEm / PANGO_SCALE;
}

/// A caption's lines at the size that fits a box.
struct Setting {
    std::vector<Layout> lines;
    double em = 0;
    double narrowing = 1;
    double width = 0;

    Setting(const Lettering& lettering, Box box) {
        double widest = 0;
        for (const std::string& line : split(lettering.text, '\n')) {
            widest = std::max(widest, widthInEms(lines.emplace_back(shape(line, kCaptionFont))));
        }
        // An empty caption leaves `em` and `width` at 0, and `draw` then paints nothing.
        if (widest == 0) return;
        const double rim = 2 * (lettering.edgeWidth + lettering.haloWidth);
        const double height = 1 + kLinePitch * static_cast<double>(lines.size() - 1) + rim;
        // The width is tested at the strongest squeeze, so `narrowing` cannot fall below
        // `kNarrowest`. Take a line of 4.5 em without a rim, in a tall box 100 wide: 100 / 3.78
        // would allow 26.5, the limit of 24 wins, and the line is narrowed to 100 / 24 / 4.5 =
        // 0.93.
        em = std::min({lettering.em, box.h / height, box.w / (widest * kNarrowest + rim)});
        narrowing = std::min(1.0, (box.w / em - rim) / widest);
        width = (widest * narrowing + rim) * em;
    }
};

// Leaves the outline as the current path, for the caller to stroke or fill. Pango starts from the
// current point, so the move to 0, 0 puts the left end of the line's baseline on `baseline`.
void traceLine(Canvas& canvas, const Layout& line, const Setting& setting, Point baseline) {
    canvas.begin().placed(baseline, 0, [&] {
        cairo_scale(canvas.cairo(), setting.em * setting.narrowing / kShapedEm, setting.em / kShapedEm);
        cairo_move_to(canvas.cairo(), 0, 0);
        pango_cairo_layout_line_path(canvas.cairo(), pango_layout_get_line_readonly(line.get(), 0));
    });
}

} // namespace

double Lettering::width(Box box) const {
    return Setting(*this, box).width;
}

void Lettering::draw(Canvas& canvas, Box box) const {
    const Setting setting(*this, box);
    if (setting.em <= 0) return;
    const double size = setting.em;
    const Box inner = box.inset((edgeWidth + haloWidth) * size);
    const auto eachLine = [&](double drop, const std::function<void(Box)>& paint) {
        // The block of lines is centred: with two lines at size 20, the middles lie 11.2 above and
        // below the box's centre.
        double middle = box.centre().y + drop - kLinePitch * size * static_cast<double>(setting.lines.size() - 1) / 2;
        for (const Layout& line : setting.lines) {
            const double slack = inner.w - widthInEms(line) * size * setting.narrowing;
            // `Align` counts 0, 1, 2, so the line is moved by none, half or all of the slack.
            const double x = inner.x + slack * static_cast<int>(align) / 2;
            traceLine(canvas, line, setting, {x, middle + kBaselineBelowMiddle * size});
            paint({x, middle - size / 2, 0, size});
            middle += kLinePitch * size;
        }
    };
    // A stroke is centred on the outline, so only half its width shows outside; hence the
    // doubling. Each pass covers all lines before the next begins, or the halo of one line would
    // cover the ink of the line above.
    if (haloWidth > 0)
        eachLine(0.02 * size, [&](Box) { canvas.stroke(palette::kWhite, 2 * (edgeWidth + haloWidth) * size); });
    if (edgeWidth > 0) {
        // The lowered copy goes first and makes the edge thicker at the foot.
        for (double drop : {0.04 * size, 0.0}) eachLine(drop, [&](Box) { canvas.stroke(edge, 2 * edgeWidth * size); });
    }
    eachLine(0, [&](Box span) { canvas.fill(span, {{0.25, ink}, {0.9, lowerInk}}); });
}

void drawEmoji(Canvas& canvas, const std::string& emoji, Box box, bool onBottom) {
    constexpr int kMargin = 4;
    const Layout layout = shape(emoji, kEmojiFont);
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout.get(), &width, &height);
    const Canvas glyph(width + 2 * kMargin, height + 2 * kMargin);
    setColour(glyph.cairo(), palette::kWhite);
    cairo_move_to(glyph.cairo(), kMargin, kMargin);
    pango_cairo_show_layout(glyph.cairo(), layout.get());
    const Box ink = glyph.inkedPixels().inset(-1);
    if (ink.w <= 0) throw Error("the icon '{}' is blank", emoji);
    canvas.paint(glyph, ink, box.fitted(ink.w, ink.h, onBottom));
}

} // namespace grelo::bake
