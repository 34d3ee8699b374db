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

} // namespace

std::string breakLines(std::string_view text, const TextStyle& style, float width) {
    std::string result;
    float lineWidth = 0;
    float widest = 0;
    for (std::size_t offset = 0, start = 0; offset < text.size(); start = offset) {
        if (const std::size_t tag = style.richText ? tagLength(text.substr(offset)) : 0) {
            offset += tag;
        } else {
            const char32_t character = nextCharacter(text, offset);
            const float advance = character == '\n' ? 0 : characterAdvance(character, style);
            if (std::max(widest, lineWidth + advance) > width) {
                result += '\n';
                lineWidth = 0;
            }
            lineWidth = character == '\n' ? 0 : lineWidth + advance;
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
