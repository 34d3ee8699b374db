#include "game/ui/widgets/line_breaking.h"

#include <algorithm>
#include <array>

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

/// Marks that close a phrase, or a number, never start a line.
bool closesPhrase(std::string_view character) {
    constexpr std::array<std::string_view, 22> marks{"。", "，", "、", "！", "？", "：", "；", "」", "』", "）", "》",
                                                     "〉", "】", "〕", "…",  "％", ".",  ",",  "!",  "?",  ")",  "%"};
    return std::ranges::find(marks, character) != marks.end();
}

} // namespace

std::string breakLines(std::string_view text, const TextStyle& style, float width) {
    std::string result;
    float lineWidth = 0;
    float widest = 0;
    const std::vector<std::size_t> ends = characterEnds(text);
    auto end = ends.begin();
    // Where the line's last character begins in the result, and its width, while it is not the line's first.
    std::size_t lastAt = std::string::npos;
    float lastAdvance = 0;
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
                if (closesPhrase(character) && lastAt != std::string::npos) {
                    // The mark takes the character before it along.
                    result.insert(lastAt, 1, '\n');
                    lineWidth = lastAdvance;
                } else {
                    result += '\n';
                    lineWidth = 0;
                }
            }
            lastAt = lineFeed || lineWidth == 0 || closesPhrase(character) ? std::string::npos : result.size();
            lastAdvance = advance;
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
