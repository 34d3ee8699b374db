/*
 * Cuts a text at its colour tags into spans, each with the colour of the innermost tag open there,
 * or none. The spans are views into the text given, which must outlive them. Anything that is not
 * a well-formed tag stays in the text as written.
 */
#include "engine/text/markup.h"

#include <charconv>
#include <cstdint>

namespace grelo {
namespace {

constexpr std::string_view openingTag = "<color=#";
constexpr std::string_view closingTag = "</color>";

struct OpeningTag {
    Color color;
    std::size_t length;
};

std::optional<OpeningTag> readOpeningTag(std::string_view text) {
    if (!text.starts_with(openingTag)) return std::nullopt;
    const char* first = text.data() + openingTag.size();
    const char* end = text.data() + text.size();
    std::uint32_t rgba = 0;
    const char* last = std::from_chars(first, end, rgba, 16).ptr;
    const auto digits = last - first;
    // Counting the digits also turns away numbers too long for 32 bits, and `last == end` must be
    // tested before `*last` is read.
    if ((digits != 6 && digits != 8) || last == end || *last != '>') return std::nullopt;
    // Six digits get full alpha: ff8000 becomes ff8000ff.
    if (digits == 6) rgba = rgba << 8 | 0xff;
    const auto channel = [rgba](int shift) { return static_cast<float>(rgba >> shift & 0xff) / 255; };
    return OpeningTag{{channel(24), channel(16), channel(8), channel(0)},
                      static_cast<std::size_t>(last + 1 - text.data())};
}

} // namespace

std::vector<TextSpan> splitColorTags(std::string_view text) {
    std::vector<TextSpan> spans;
    std::vector<Color> open;
    std::size_t start = 0;
    const auto endSpan = [&](std::size_t end, std::size_t tagLength) {
        if (end > start) {
            spans.push_back(
                {text.substr(start, end - start), open.empty() ? std::nullopt : std::optional(open.back())});
        }
        start = end + tagLength;
    };

    // In `a<color=#ff0000>b</color>c` the tags at 1 and 17 are 15 and 8 long, so the spans start
    // at 0, 16 and 25.
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        if (const auto tag = readOpeningTag(text.substr(at))) {
            // The span ends before the stack changes, since its text still has the outer colour.
            endSpan(at, tag->length);
            open.push_back(tag->color);
        } else if (text.substr(at).starts_with(closingTag)) {
            endSpan(at, closingTag.size());
            // A closing tag with nothing open is dropped from the text all the same.
            if (!open.empty()) open.pop_back();
        }
    }
    endSpan(text.size(), 0);
    return spans;
}

std::string stripColorTags(std::string_view text) {
    std::string plain;
    for (const TextSpan& span : splitColorTags(text)) plain += span.text;
    return plain;
}

} // namespace grelo
