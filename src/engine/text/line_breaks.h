#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace grelo {

/// How a line may end before a character, from the least to the most fitting place.
enum class LineBreak : std::uint8_t {
    /// Never: a mark stays with what it opens or closes, a number with its digits and its unit, a Latin word whole,
    /// and a line feed with the line that it ends.
    Never,
    /// Only where the word is too long for a line: the character goes on a word that started before it.
    InWord,
    /// Between a function word and the word that it leans on (就 / 能, 變得 / 不一樣), where nothing looser fits.
    InPhrase,
    /// Between two content words of one phrase (投入 / 金幣), where the phrase is too long for a line.
    BetweenWords,
    /// Between two phrases, or after a line feed.
    BetweenPhrases,
};

/// A character as the player sees it, in bytes of its text.
struct BreakableCharacter {
    std::size_t begin = 0;
    std::size_t end = 0;
    LineBreak before = LineBreak::Never;
    bool lineFeed = false; ///< "\n", "\r\n" or a line or paragraph separator
};

/// The characters of a text, each with the rule for a line break before it. Words are those of `wordBoundaries`;
/// a 的 that is a word of its own goes with the word before it. A phrase is a word with the function words that
/// lean on it: an adverb, a modal, a negation, a preposition or a number leads into what follows (就能收成,
/// 連腳下, 一顆草莓), a particle closes what comes before (包著, 好看的, 吧), and content words that follow each
/// other without one stay together (投入金幣許願, 清晨採收的). Phrases part after a mark, after a 的 that ends a
/// modifier, and before the function words that start a phrase.
std::vector<BreakableCharacter> lineBreakPlaces(std::string_view text);

/// A mark that closes a phrase, a sentence or a number, which no line starts with.
bool closesPhrase(std::string_view character);
/// A mark that opens a phrase, which no line ends with.
bool opensPhrase(std::string_view character);

/// A character that counts towards the length of a line: no blank, line break nor mark.
bool isLetter(std::string_view character);
/// How many characters of a text are neither blanks, line breaks nor those marks, as the length of a line is judged.
int lettersIn(std::string_view text);
/// A last line of this many letters or fewer, such as 過了。, ends a paragraph only where no word can join it.
constexpr int shortLastLine = 2;

} // namespace grelo
