#include "platform/web/page_font.h"

#include <pango/pangocairo.h>

#include "engine/io/strings.h"
#include "engine/text/line_breaks.h"
#include "platform/overlay/canvas.h"

namespace grelo::platform {
namespace {

constexpr const char* family = "Noto Sans CJK TC, sans-serif";
constexpr const char* language = "zh-tw";
constexpr int maxSize = 200;
// In ems. The line spacing is part of the font, because litehtml ignores line-height when it numbers a list.
constexpr float ascentRatio = 1.2f;
constexpr float descentRatio = 0.42f;
constexpr float underlineDrop = 0.18f;
constexpr float strikeRise = 0.35f;
constexpr float ruleThickness = 0.06f;

PangoLayout* makeBlankLayout(const PageFont::Style& style) {
    const std::unique_ptr<PangoContext, void (*)(void*)> owner(
        pango_font_map_create_context(pango_cairo_font_map_get_default()), g_object_unref);
    PangoContext* context = owner.get();
    pango_context_set_language(context, pango_language_from_string(language));
    // Unhinted text measures the same at every density.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);

    g_autoptr(PangoFontDescription) font = pango_font_description_new();
    pango_font_description_set_family(font, family);
    pango_font_description_set_absolute_size(font, style.size * PANGO_SCALE);
    pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(font, style.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_context_set_font_description(context, font);
    return pango_layout_new(context);
}

PageFont::Style withUsableSize(PageFont::Style style) {
    style.size = std::clamp(style.size, 1, maxSize);
    return style;
}

} // namespace

PageFont::PageFont(Style style) : style_(withUsableSize(style)), blank_(makeBlankLayout(style_), g_object_unref) {}

int PageFont::ascent() const {
    return static_cast<int>(static_cast<float>(style_.size) * ascentRatio);
}
int PageFont::descent() const {
    return static_cast<int>(static_cast<float>(style_.size) * descentRatio);
}

int PageFont::widthOf(const std::string& word) {
    int width = 0;
    pango_layout_get_pixel_size(shaped(word), &width, nullptr);
    return width;
}

void PageFont::draw(Canvas& canvas, const std::string& word, Vec2 topLeft, Color color) {
    const float baseline = topLeft.y + static_cast<float>(ascent());
    canvas.setColor(color);
    cairo_move_to(canvas.cairo(), topLeft.x, baseline);
    pango_cairo_show_layout_line(canvas.cairo(), pango_layout_get_line_readonly(shaped(word), 0));
    cairo_new_path(canvas.cairo());

    const auto em = static_cast<float>(style_.size);
    const auto drawRule = [&](float drop) {
        canvas.fillBox({topLeft.x, baseline + drop * em, static_cast<float>(widthOf(word)), ruleThickness * em}, {},
                       color);
    };
    if (style_.underline) drawRule(underlineDrop);
    if (style_.strikeThrough) drawRule(-strikeRise);
}

PangoLayout* PageFont::shaped(const std::string& word) {
    auto entry = words_.find(word);
    if (entry == words_.end()) {
        entry = words_.emplace(word, Layout(pango_layout_copy(blank_.get()), g_object_unref)).first;
        pango_layout_set_text(entry->second.get(), validUtf8(word).c_str(), -1);
    }
    return entry->second.get();
}

std::vector<std::string> splitAtLineBreaks(std::string_view text) {
    const std::string valid = validUtf8(text);
    std::vector<std::string> pieces;
    std::string_view previous;
    // A piece is never broken, so it goes no further than a word and the function words that lean on it (不能兌換,
    // 在電腦上): a page's line breaks at no place that a box of the game would keep whole before a looser one.
    for (const BreakableCharacter& place : lineBreakPlaces(valid)) {
        const std::string_view character = std::string_view(valid).substr(place.begin, place.end - place.begin);
        const bool nearBlank = trim(character).empty() || trim(previous).empty();
        if (pieces.empty() || nearBlank || place.before >= LineBreak::BetweenWords) pieces.emplace_back();
        pieces.back() += character;
        previous = character;
    }
    // The page breaks its own lines, so a short last word takes the word before it along wherever it goes: a
    // paragraph then never ends on 角色。 alone.
    std::size_t last = pieces.size();
    while (last > 0 && trim(pieces[last - 1]).empty()) --last;
    while (last >= 2 && lettersIn(pieces[last - 1]) <= shortLastLine && !trim(pieces[last - 2]).empty()) {
        pieces[last - 2] += pieces[last - 1];
        pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(last - 1));
        --last;
    }
    return pieces;
}

} // namespace grelo::platform
