#include "game/ui/widgets/line_breaking.h"

#include "engine/io/strings.h"

namespace grelo {
namespace {

/// The length of the colour tag that the text starts with, or 0.
std::size_t tagLength(std::string_view text) {
    constexpr std::string_view opening = "<color=#rrggbb>";
    constexpr std::string_view closing = "</color>";
    if (text.starts_with("<color=#") && text.size() >= opening.size()) return opening.size();
    return text.starts_with(closing) ? closing.size() : 0;
}

/// How much a character as the player sees it widens a line; a sequence is shaped whole, as the label draws it.
float advanceOf(std::string_view character, const TextStyle& style) {
    std::size_t offset = 0;
    const char32_t first = nextCharacter(character, offset);
    if (offset == character.size()) return characterAdvance(first, style);
    TextStyle plain = style;
    plain.richText = false;
    return measureText(character, plain).x;
}

} // namespace

std::string breakLines(std::string_view text, const TextStyle& style, float width) {
    std::string result;
    float lineWidth = 0;
    float widest = 0;
    const std::vector<std::size_t> ends = characterEnds(text);
    auto end = ends.begin();
    for (std::size_t offset = 0, start = 0; offset < text.size(); start = offset) {
        if (const std::size_t tag = style.richText ? tagLength(text.substr(offset)) : 0) {
            offset += tag;
        } else {
            // A character never splits across lines, even an emoji sequence.
            while (end != ends.end() && *end <= offset) ++end;
            offset = end == ends.end() ? text.size() : *end;
            const std::string_view character = text.substr(start, offset - start);
            const bool lineFeed = character.find('\n') != std::string_view::npos;
            const float advance = lineFeed ? 0 : advanceOf(character, style);
            if (std::max(widest, lineWidth + advance) > width) {
                result += '\n';
                lineWidth = 0;
            }
            lineWidth = lineFeed ? 0 : lineWidth + advance;
            widest = std::max(widest, lineWidth);
        }
        result += text.substr(start, offset - start);
    }
    return result;
}

std::string CommonFunc::setStringNumberAddNextLine(std::string_view source, int count) {
    std::string result;
    int inLine = 0;
    for (const std::string_view character : characters(source)) {
        result += character;
        inLine = character == "\n" ? 0 : inLine + utf16Length(character);
        if (inLine >= count) {
            result += '\n';
            inLine = 0;
        }
    }
    return result;
}

} // namespace grelo
