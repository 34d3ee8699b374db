#include "engine/text/line_breaks.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/io/strings.h"

namespace grelo {
namespace {

bool isDigit(std::string_view character) {
    return character.size() == 1 ? character[0] >= '0' && character[0] <= '9'
                                 : character >= "０" && character <= "９" && character.size() == 3;
}

bool isLatin(std::string_view character) {
    return character.size() == 1 && std::isalnum(static_cast<unsigned char>(character[0]));
}

/// A blank or a line break.
bool isBlank(std::string_view character) {
    return trim(character).empty() || character == "\u3000" || character == "\u2028" || character == "\u2029";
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

/// A word of one character that reads as the end of the word before it: 虛構的 / 角色, never 虛構 / 的角色.
bool endsWordBefore(std::string_view word) {
    return word == "的";
}

/// A number written in Chinese, as a word of its own, goes with the word after it as digits go with their unit:
/// 一分鐘, 兩指; and so does an adverb that leans on what it leads to: 就能, 各增加, 再來購買.
bool startsWordAfter(std::string_view word) {
    constexpr std::array<std::string_view, 16> leaners{"一", "二", "三", "四", "五", "六", "七", "八",
                                                       "九", "十", "兩", "幾", "就", "各", "再", "再來"};
    return std::ranges::find(leaners, word) != leaners.end();
}

} // namespace

bool closesPhrase(std::string_view character) {
    constexpr std::array<std::string_view, 22> marks{"。", "，", "、", "！", "？", "：", "；", "」", "』", "）", "》",
                                                     "〉", "】", "〕", "…",  "％", ".",  ",",  "!",  "?",  ")",  "%"};
    return std::ranges::find(marks, character) != marks.end();
}

bool opensPhrase(std::string_view character) {
    constexpr std::array<std::string_view, 10> marks{"「", "『", "（", "《", "〈", "【", "〔", "(", "“", "‘"};
    return std::ranges::find(marks, character) != marks.end();
}

int lettersIn(std::string_view text) {
    int count = 0;
    for (std::size_t begin = 0; const std::size_t end : characterEnds(text)) {
        const std::string_view character = text.substr(begin, end - begin);
        count += !isBlank(character) && !closesPhrase(character) && !opensPhrase(character);
        begin = end;
    }
    return count;
}

std::vector<BreakableCharacter> lineBreakPlaces(std::string_view text) {
    const std::vector<std::size_t> ends = characterEnds(text);
    const std::vector<std::size_t> boundaries = wordBoundaries(text);
    const auto isBoundary = [&](std::size_t offset) { return std::ranges::binary_search(boundaries, offset); };

    std::vector<BreakableCharacter> places;
    places.reserve(ends.size());
    std::string_view previous;
    // The word that ends before the character, when a word ends there.
    std::string_view previousWord;
    std::size_t wordBegin = 0;
    for (std::size_t begin = 0; const std::size_t end : ends) {
        const std::string_view character = text.substr(begin, end - begin);
        BreakableCharacter& place = places.emplace_back(BreakableCharacter{.begin = begin, .end = end});
        place.lineFeed =
            character.find('\n') != std::string_view::npos || character == "\u2028" || character == "\u2029";
        if (place.lineFeed) {
            place.before = LineBreak::Never;
        } else if (previous.empty()) {
            place.before = LineBreak::BetweenWords;
        } else if (staysWith(previous, character)) {
            place.before = LineBreak::Never;
        } else if (!isBoundary(begin) || (endsWordBefore(character) && isBoundary(end) && !isBlank(previous)) ||
                   startsWordAfter(previousWord)) {
            place.before = LineBreak::InWord;
        } else {
            place.before = LineBreak::BetweenWords;
        }
        if (begin == 0 || isBoundary(begin)) wordBegin = begin;
        previousWord = isBoundary(end) ? text.substr(wordBegin, end - wordBegin) : std::string_view{};
        previous = place.lineFeed ? std::string_view{} : character;
        begin = end;
    }
    return places;
}

} // namespace grelo
