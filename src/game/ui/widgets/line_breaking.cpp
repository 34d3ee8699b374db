#include "game/ui/widgets/line_breaking.h"

#include <algorithm>
#include <array>
#include <cctype>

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

/// Marks that open a phrase never end a line.
bool opensPhrase(std::string_view character) {
    constexpr std::array<std::string_view, 10> marks{"「", "『", "（", "《", "〈", "【", "〔", "(", "“", "‘"};
    return std::ranges::find(marks, character) != marks.end();
}

bool isDigit(std::string_view character) {
    return character.size() == 1 ? character[0] >= '0' && character[0] <= '9'
                                 : character >= "０" && character <= "９" && character.size() == 3;
}

bool isLatin(std::string_view character) {
    return character.size() == 1 && std::isalnum(static_cast<unsigned char>(character[0]));
}

/// No line may start with `character` after `previous`: a mark stays with what it opens or closes, a number with its
/// digits, separators, percent sign and the unit after it, and a Latin word stays whole.
bool staysWith(std::string_view previous, std::string_view character) {
    if (closesPhrase(character) || opensPhrase(previous)) return true;
    if (isDigit(previous)) return character != " " && character != "\t";
    if (isDigit(character)) {
        constexpr std::array<std::string_view, 7> leads{".", ",", "+", "-", "×", "＋", "－"};
        return isLatin(previous) || std::ranges::find(leads, previous) != leads.end();
    }
    return isLatin(previous) && isLatin(character);
}

/// A stretch of the text that one rule keeps on one line: where it begins in the result and how wide it is, while
/// something stands before it on its line.
struct Run {
    std::size_t at = std::string::npos;
    float width = 0;

    void restart(bool joined, float lineWidth, std::size_t here) {
        if (joined) return;
        at = lineWidth == 0 ? std::string::npos : here;
        width = 0;
    }
};

} // namespace

std::string breakLines(std::string_view text, const TextStyle& style, float width) {
    std::string result;
    float lineWidth = 0;
    const std::vector<std::size_t> ends = characterEnds(text);
    const std::vector<std::size_t> boundaries = wordBoundaries(text);
    auto end = ends.begin();
    auto boundary = boundaries.begin();
    // A word stays whole; a word too long for a line breaks between its characters, where the character rules allow.
    Run word, piece;
    std::string_view previous;
    for (std::size_t offset = 0, start = 0; offset < text.size(); start = offset) {
        if (const std::size_t tag = style.richText ? tagLength(text.substr(offset)) : 0) {
            offset += tag;
        } else {
            // A character never splits across lines, even an emoji sequence.
            while (end != ends.end() && *end <= offset) ++end;
            offset = end == ends.end() ? text.size() : *end;
            while (boundary != boundaries.end() && *boundary < start) ++boundary;
            const bool wordStarts = boundary != boundaries.end() && *boundary == start;
            const std::string_view character = text.substr(start, offset - start);
            const bool lineFeed =
                character.find('\n') != std::string_view::npos || character == "\u2028" || character == "\u2029";
            const float advance = lineFeed ? 0 : advanceOf(character, style);
            const bool pieceJoined = !lineFeed && !previous.empty() && staysWith(previous, character);
            const bool wordJoined = pieceJoined || (!lineFeed && !previous.empty() && !wordStarts);
            word.restart(wordJoined, lineWidth, result.size());
            piece.restart(pieceJoined, lineWidth, result.size());
            // A character wider than the whole line stands alone on it rather than after an empty one.
            if (lineWidth > 0 && lineWidth + advance > width) {
                if (wordJoined && word.at != std::string::npos) {
                    // The word moves to the next line whole.
                    result.insert(word.at, 1, '\n');
                    lineWidth = word.width;
                    piece.at = piece.at != std::string::npos && piece.at > word.at ? piece.at + 1 : std::string::npos;
                } else if (pieceJoined && piece.at != std::string::npos) {
                    result.insert(piece.at, 1, '\n');
                    lineWidth = piece.width;
                    piece.at = std::string::npos;
                } else {
                    result += '\n';
                    lineWidth = 0;
                    word.width = piece.width = 0;
                    piece.at = std::string::npos;
                }
                word.at = std::string::npos;
            }
            previous = lineFeed ? std::string_view{} : character;
            word.width += advance;
            piece.width += advance;
            lineWidth = lineFeed ? 0 : lineWidth + advance;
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
