#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace grelo {

/// How a line may end before a character.
enum class LineBreak : std::uint8_t {
    /// Never: a mark stays with what it opens or closes, a number with its digits and its unit, a Latin word whole,
    /// and a line feed with the line that it ends.
    Never,
    /// Only where the word is too long for a line: the character goes on a word that started before it.
    InWord,
    /// Between two words, or after a line feed.
    BetweenWords,
};

/// A character as the player sees it, in bytes of its text.
struct BreakableCharacter {
    std::size_t begin = 0;
    std::size_t end = 0;
    LineBreak before = LineBreak::Never;
    bool lineFeed = false; ///< "\n", "\r\n" or a line or paragraph separator
};

/// The characters of a text, each with the rule for a line break before it. Words are those of `wordBoundaries`;
/// a 的 that is a word of its own goes with the word before it.
std::vector<BreakableCharacter> lineBreakPlaces(std::string_view text);

/// A mark that closes a phrase, a sentence or a number, which no line starts with.
bool closesPhrase(std::string_view character);
/// A mark that opens a phrase, which no line ends with.
bool opensPhrase(std::string_view character);

/// How many characters of a text are neither blanks, line breaks nor those marks, as the length of a line is judged.
int lettersIn(std::string_view text);
/// A last line of this many letters or fewer, such as 過了。, ends a paragraph only where no word can join it.
constexpr int shortLastLine = 2;

} // namespace grelo
