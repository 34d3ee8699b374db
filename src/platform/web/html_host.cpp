/*
 * Answers litehtml's requests while it parses, lays out and paints a page. Parsing starts with
 * beginParse and pulls in style sheets through import_css; layout asks for fonts, text widths and
 * picture sizes; painting runs inside drawOn, which lends the canvas to the drawing callbacks.
 * Pictures and sheets come from the shared fetcher, which may not have them yet, so a page can be
 * parsed or laid out with some absent. Addresses are resolved against a sheet's base if there is
 * one, otherwise against the page's address.
 */
#include "platform/web/html_host.h"

#include <cairo.h>

#include "engine/gfx/picture_index.h"
#include "engine/io/image.h"
#include "engine/io/strings.h"
#include "platform/overlay/canvas.h"
#include "platform/web/page_fetcher.h"

namespace grelo::platform {
namespace {

constexpr int defaultFontSize = 22;
constexpr int firstBoldWeight = 600;

/// Always a block: litehtml crashes on a root that a page has styled as a part of a table.
class RootElement final : public litehtml::html_tag {
public:
    using html_tag::html_tag;
    litehtml::style_display get_display() const override { return litehtml::display_block; }
};

Color colorOf(litehtml::web_color color) {
    return {color.red / 255.0f, color.green / 255.0f, color.blue / 255.0f, color.alpha / 255.0f};
}

Rect rectOf(const litehtml::position& place) {
    return Rect::between(Vec2(place.left(), place.top()), Vec2(place.right(), place.bottom()));
}

Corners cornersOf(const litehtml::border_radiuses& radii, float inset = 0) {
    // A line drawn inside the edge needs a tighter curve: an outer radius of 10 with an inset of 2
    // gives 8. Results below zero are left to addBox, which clamps them.
    const auto radius = [inset](int outer) { return static_cast<float>(outer) - inset; };
    return {radius(radii.top_left_x), radius(radii.top_right_x), radius(radii.bottom_right_x),
            radius(radii.bottom_left_x)};
}

cairo_surface_t* surfaceOf(const Image& image) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    auto* target = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface));
    // Cairo gives no data for a surface it could not create, and then nothing is copied.
    for (std::size_t i = 0; target && i < image.pixels.size(); i += Image::bytesPerPixel) {
        const std::uint8_t* rgba = &image.pixels[i];
        // Cairo wants colours multiplied by alpha: 200 at alpha 128 is stored as 200 * 128 / 255 =
        // 100.
        const std::uint32_t alpha = rgba[3];
        *target++ = alpha << 24 | rgba[0] * alpha / 0xFF << 16 | rgba[1] * alpha / 0xFF << 8 | rgba[2] * alpha / 0xFF;
    }
    // Cairo must be told that the pixels were written directly, or it may use stale content.
    cairo_surface_mark_dirty(surface);
    return surface;
}

Vec2 pixelSizeOf(cairo_surface_t* surface) {
    return Vec2(cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
}

// Changes the context's transform and source and does not restore them, so the caller has to save
// and restore around it.
void paintPicture(Canvas& canvas, cairo_surface_t* picture, const litehtml::background_paint& background) {
    const Vec2 origin(background.position_x, background.position_y);
    const Vec2 size(background.image_size.width, background.image_size.height);
    // An empty size would give a scale of zero, which Cairo treats as an error on the whole
    // context.
    if (size.x <= 0 || size.y <= 0) return;
    const Rect clip = rectOf(background.clip_box);
    // The area to fill is one tile unless the picture repeats. Repeating along x, for example,
    // takes the clip's full width but keeps the height of one tile.
    Rect covered = Rect::between(origin, origin + size);
    if (background.repeat == litehtml::background_repeat_repeat) covered = clip;
    if (background.repeat == litehtml::background_repeat_repeat_x) covered = {clip.x, origin.y, clip.width, size.y};
    if (background.repeat == litehtml::background_repeat_repeat_y) covered = {origin.x, clip.y, size.x, clip.height};

    cairo_t* cairo = canvas.cairo();
    // From picture pixels to page units: 100 pixels shown 50 units wide give 0.5.
    const Vec2 scale = size / pixelSizeOf(picture);
    // The path comes before the transform. Cairo fixes its points when they are added, so the
    // translation and scale below move only the picture, and tiles line up with the origin.
    canvas.addBox(covered);
    cairo_translate(cairo, origin.x, origin.y);
    cairo_scale(cairo, scale.x, scale.y);
    cairo_set_source_surface(cairo, picture, 0, 0);
    const bool once = background.repeat == litehtml::background_repeat_no_repeat;
    // Padding repeats the edge pixels, so that a scaled picture does not fade out at its border.
    cairo_pattern_set_extend(cairo_get_source(cairo), once ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_REPEAT);
    cairo_fill(cairo);
}

bool isDrawn(const litehtml::border& border) {
    // litehtml's enum begins with none and hidden, so greater values are the visible styles.
    return border.width > 0 && border.style > litehtml::border_style_hidden;
}

bool looksTheSame(const litehtml::border& a, const litehtml::border& b) {
    return a.width == b.width && a.style == b.style && colorOf(a.color) == colorOf(b.color);
}

/// Strokes the current path.
void strokeBorder(Canvas& canvas, const litehtml::border& border) {
    cairo_t* cairo = canvas.cairo();
    const double width = border.width;
    const bool dotted = border.style == litehtml::border_style_dotted;
    // For a width of 2, dashes are 6 long with gaps of 4. Dots have length zero and get their
    // shape from the round caps, which makes them 2 across and 4 apart from centre to centre.
    const double dashes[] = {dotted ? 0 : 3 * width, 2 * width};
    // Keeps the dash pattern, cap and width from leaking into later strokes.
    cairo_save(cairo);
    if (dotted || border.style == litehtml::border_style_dashed) cairo_set_dash(cairo, dashes, std::size(dashes), 0);
    if (dotted) cairo_set_line_cap(cairo, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cairo, width);
    canvas.setColor(colorOf(border.color));
    cairo_stroke(cairo);
    cairo_restore(cairo);
}

void drawSide(Canvas& canvas, const litehtml::border& border, Vec2 from, Vec2 to, Vec2 inward) {
    if (!isDrawn(border)) return;
    // A stroke is centred on its path, so the path moves in by half the width: a top border of 4
    // at y = 10 runs along y = 12 and covers 10 to 14.
    const Vec2 shift = inward * (static_cast<float>(border.width) / 2);
    cairo_move_to(canvas.cairo(), from.x + shift.x, from.y + shift.y);
    cairo_line_to(canvas.cairo(), to.x + shift.x, to.y + shift.y);
    strokeBorder(canvas, border);
}

} // namespace

// Must run before each parse. Otherwise import_css would take the sheets of the previous parse as
// already given and leave them out.
void HtmlHost::beginParse() {
    styleSheets_.clear();
    missedStyleSheet_ = false;
}

void HtmlHost::drawOn(Canvas& canvas, const std::function<void()>& draw) {
    // The drawing callbacks use this pointer unchecked, so litehtml may draw only while `draw`
    // runs.
    canvas_ = &canvas;
    draw();
    canvas_ = nullptr;
}

std::optional<std::string> HtmlHost::resolve(const char* reference, const char* base) const {
    if (!reference || !*reference) return std::nullopt;
    return resolveUrl(base && *base ? base : address_, reference);
}

// The face name is ignored; size, weight and style choose the font. Tokens count up from 1 and are
// not reused after delete_font.
HtmlHost::Token HtmlHost::create_font(const char*, int size, int weight, litehtml::font_style style,
                                      unsigned decoration, litehtml::font_metrics* metrics) {
    const PageFont::Style wanted{.size = size,
                                 .bold = weight >= firstBoldWeight,
                                 .italic = style == litehtml::fontStyleItalic,
                                 .underline = (decoration & litehtml::font_decoration_underline) != 0,
                                 .strikeThrough = (decoration & litehtml::font_decoration_linethrough) != 0};
    const PageFont& font = fonts_.emplace(++lastFont_, wanted).first->second;
    if (metrics) {
        metrics->ascent = font.ascent();
        metrics->descent = font.descent();
        metrics->height = font.ascent() + font.descent();
        // An approximation: half the ascent stands for the height of a small x.
        metrics->x_height = font.ascent() / 2;
    }
    return lastFont_;
}

int HtmlHost::text_width(const char* text, Token font) {
    return fonts_.contains(font) ? fonts_.at(font).widthOf(text) : 0;
}

void HtmlHost::split_text(const char* text, const std::function<void(const char*)>& onWord,
                          const std::function<void(const char*)>& onSpace) {
    // A piece of nothing but white space is reported as space, and other pieces as words, between
    // which litehtml can break the line.
    for (const std::string& piece : splitAtLineBreaks(text)) (trim(piece).empty() ? onSpace : onWord)(piece.c_str());
}

int HtmlHost::get_default_font_size() const {
    return defaultFontSize;
}

void HtmlHost::draw_text(Token, const char* text, Token font, litehtml::web_color color,
                         const litehtml::position& place) {
    if (fonts_.contains(font)) fonts_.at(font).draw(*canvas_, text, Vec2(place.x, place.y), colorOf(color));
}

void HtmlHost::draw_list_marker(Token, const litehtml::list_marker& marker) {
    const Rect box = rectOf(marker.pos);
    const bool square = marker.marker_type == litehtml::list_style_type_square;
    // The box's width is more than addBox allows as a radius, so it is clamped to half the shorter
    // side and a square box becomes a disc.
    canvas_->fillBox(box, Corners::all(square ? 0 : box.width), colorOf(marker.color));
}

void HtmlHost::draw_background(Token, const litehtml::background_paint& background) {
    cairo_t* cairo = canvas_->cairo();
    cairo_save(cairo);
    // The root's background is not clipped to its box and so covers the canvas, within any clip
    // already set. Elsewhere the two clips intersect, and the colour and picture stay inside both
    // the rounded border and the clip box.
    if (!background.is_root) {
        canvas_->addBox(rectOf(background.border_box), cornersOf(background.border_radius));
        cairo_clip(cairo);
        canvas_->addBox(rectOf(background.clip_box));
        cairo_clip(cairo);
    }
    canvas_->setColor(colorOf(background.color));
    cairo_paint(cairo);
    // The colour is already painted, so it shows while the picture is absent and through its
    // transparent parts.
    if (cairo_surface_t* image = picture(background.image.c_str(), background.baseurl.c_str())) {
        paintPicture(*canvas_, image, background);
    }
    cairo_restore(cairo);
}

void HtmlHost::draw_borders(Token, const litehtml::borders& borders, const litehtml::position& place, bool) {
    const Rect box = rectOf(place);
    const litehtml::border& top = borders.top;
    // Four equal sides are stroked as one closed outline, which can follow rounded corners. Sides
    // that differ are drawn as separate straight lines, without the radii.
    if (isDrawn(top) && looksTheSame(top, borders.right) && looksTheSame(top, borders.bottom) &&
        looksTheSame(top, borders.left)) {
        const float inset = static_cast<float>(top.width) / 2;
        canvas_->addBox(Rect::between(box.min() + inset, box.max() - inset), cornersOf(borders.radius, inset));
        return strokeBorder(*canvas_, top);
    }
    drawSide(*canvas_, top, box.at({0, 0}), box.at({1, 0}), {0, 1});
    drawSide(*canvas_, borders.right, box.at({1, 0}), box.at({1, 1}), {-1, 0});
    drawSide(*canvas_, borders.bottom, box.at({0, 1}), box.at({1, 1}), {0, -1});
    drawSide(*canvas_, borders.left, box.at({0, 0}), box.at({0, 1}), {1, 0});
}

void HtmlHost::set_clip(const litehtml::position& place, const litehtml::border_radiuses& radii, bool, bool) {
    // Stays open until del_clip restores it, so the two calls must come in pairs. Nested clips
    // intersect.
    cairo_save(canvas_->cairo());
    canvas_->addBox(rectOf(place), cornersOf(radii));
    cairo_clip(canvas_->cairo());
}

void HtmlHost::del_clip() {
    cairo_restore(canvas_->cairo());
}

litehtml::element::ptr HtmlHost::create_element(const char* tag, const litehtml::string_map&,
                                                const std::shared_ptr<litehtml::document>& document) {
    // For other tags, null lets litehtml create its own element.
    return std::string_view(tag) == "html" ? std::make_shared<RootElement>(document) : nullptr;
}

void HtmlHost::get_image_size(const char* source, const char* base, litehtml::size& size) {
    cairo_surface_t* image = picture(source, base);
    // Rounded up to whole units. A picture that is absent counts as 0 by 0, so its place is known
    // only in a layout after it arrives.
    const Vec2 units = image ? glm::ceil(pixelSizeOf(image) / kLoosePictureDensity) : Vec2(0);
    size.width = static_cast<int>(units.x);
    size.height = static_cast<int>(units.y);
}

// The returned surface belongs to pictures_, and callers must not destroy it.
cairo_surface_t* HtmlHost::picture(const char* source, const char* base) {
    const std::optional<std::string> address = resolve(source, base);
    const HttpTransfer* transfer = address ? fetcher_.request(*address) : nullptr;
    if (!transfer) return nullptr;
    // The entry is made even if decoding fails, and its null surface then keeps the same bytes
    // from being decoded at each call.
    const auto [entry, isNew] = pictures_.try_emplace(*address, nullptr, cairo_surface_destroy);
    if (isNew) {
        if (const std::optional<Image> image = decodePng(transfer->body())) entry->second.reset(surfaceOf(*image));
    }
    return entry->second.get();
}

void HtmlHost::import_css(std::string& text, const std::string& reference, std::string& base) {
    const std::optional<std::string> address = resolve(reference.c_str(), base.c_str());
    if (!address) return;
    const HttpTransfer* transfer = fetcher_.request(*address);
    // Only a sheet that is still absent counts as missed. One that failed to load does not, since
    // parsing again would not bring it.
    missedStyleSheet_ |= !transfer;
    // Each sheet is given once, or one that imports itself would never end.
    if (!transfer || !transfer->succeeded() || !styleSheets_.insert(*address).second) return;
    text = transfer->body();
    // References inside the sheet are relative to the sheet's own address, not to the page's.
    base = transfer->url();
}

void HtmlHost::set_base_url(const char* base) {
    // A relative base is resolved against the current address; a null, empty or unresolvable one
    // leaves that address as it is.
    address_ = resolve(base, nullptr).value_or(address_);
}

void HtmlHost::get_client_rect(litehtml::position& client) const {
    // Layout takes its width from viewSize, which is zero until the owner sets it; fractions are
    // cut off.
    client = {0, 0, static_cast<int>(viewSize.x), static_cast<int>(viewSize.y)};
}

void HtmlHost::get_media_features(litehtml::media_features& media) const {
    media = {};
    media.type = litehtml::media_type_screen;
    media.width = media.device_width = static_cast<int>(viewSize.x);
    media.height = media.device_height = static_cast<int>(viewSize.y);
}

void HtmlHost::get_language(std::string& language, std::string& culture) const {
    language = "zh";
    culture = "TW";
}

} // namespace grelo::platform
