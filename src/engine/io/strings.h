#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// All text is UTF-8. A malformed byte counts as one character, U+FFFD.
namespace grelo {

/// Decodes the character at `offset` and moves `offset` past it.
char32_t nextCharacter(std::string_view text, std::size_t& offset);
/// One view for each character of the text.
std::vector<std::string_view> characters(std::string_view text);
/// The text with every malformed byte replaced.
std::string validUtf8(std::string_view text);

/// Where each character as the player sees it ends, in bytes: an emoji sequence, a flag, a letter with its accents or
/// a line break of two bytes counts as one.
std::vector<std::size_t> characterEnds(std::string_view text);
/// Where one word of the text ends and the next begins, in bytes, by the dictionary of Taiwanese Mandarin and the
/// words that it lacks: 回覆 and 許願幣 are one word each and 好友畫面 two. Without that dictionary, every place
/// between two characters.
std::vector<std::size_t> wordBoundaries(std::string_view text);

/// The length in UTF-16 units, which is how the game and the server measure texts.
int utf16Length(std::string_view text);
/// The first `count` UTF-16 units; a character that would be cut apart is dropped whole, be it a surrogate pair, an
/// emoji sequence, a flag or a letter with its accents.
std::string utf16Left(std::string_view text, int count);
/// `count` UTF-16 units from unit `start`. A character belongs to the piece in which it ends, so consecutive pieces
/// lose nothing.
std::string utf16Mid(std::string_view text, int start, int count);

/// Draws nothing or shows as a blank that an ordinary space would also show: a zero-width or bidirectional control, a
/// filler, a no-break or thin space, a control. The ordinary and the ideographic space and line breaks are not hidden.
bool isHidden(char32_t character);
/// Shows as nothing: only blanks, line breaks, hidden characters and marks (accents, vowel signs and points, viramas,
/// enclosing circles), which are drawn on a character before them and have nothing of their own, or no characters.
bool looksBlank(std::string_view text);
/// Holds a hidden character, a line or paragraph separator or a control or format character that is not part of an
/// emoji sequence that the emoji font draws (the joiner between two emoji, the selector of an emoji's colour form, a
/// flag's tags), a mark repeated on one character (an accent, an enclosing circle), drawn over itself, or a second
/// enclosing mark on one character, whose order cannot be seen; so that the text could pass for another that lacks
/// it or has them the other way round, or shows on a line of its own. Ordinary and ideographic spaces pass.
bool hasHiddenCharacter(std::string_view text);
/// The most nonspacing or enclosing marks stacked on one character, its own accents counted.
int mostStackedMarks(std::string_view text);

/// Holds a character that no font draws as what it is: an unassigned one or a noncharacter, one for private use, or a
/// tag that does not belong to a flag.
bool hasUndrawableCharacter(std::string_view text);

/// Code points from `first` to `last`, both included.
struct CodeRange {
    char32_t first = 0;
    char32_t last = 0;
};
/// Whether `character` lies in one of `ranges`, which are in order and apart.
bool inRanges(std::span<const CodeRange> ranges, char32_t character);
/// Holds a character that fonts drawing only what `drawn` takes cannot show as written: one they lack, or a
/// right-to-left letter, which lines laid out left to right would reverse. Default ignorables (joiners, variation
/// selectors, tags) have no glyph of their own to draw; `hasHiddenCharacter` judges them.
bool hasUncoveredCharacter(std::string_view text, const std::function<bool(char32_t)>& drawn);

/// The text with every compatibility character folded into the one it stands for (a Kangxi radical, a compatibility
/// ideograph, a fullwidth letter), so that two texts that look alike compare equal.
std::string foldCompatibility(std::string_view text);
/// A key under which texts that look alike are equal: compatibility characters folded, hidden characters, line
/// breaks and format characters dropped, each character mapped to the one it can be taken for (ロ and 口, 0 and O),
/// and a mark typed twice on one character kept once. For comparing only, never for showing.
std::string lookAlikeKey(std::string_view text);
/// A form of the text in which letter case, kana type and character width make no difference.
std::string foldForSearch(std::string_view text);
/// Substring search that ignores letter case, kana type and character width.
bool containsFolded(std::string_view text, std::string_view keyword);

std::string_view trim(std::string_view text);
std::string asciiLower(std::string_view text);
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);
/// Keeps empty pieces, so the empty text gives one.
std::vector<std::string> split(std::string_view text, char separator);
std::string join(const std::vector<std::string>& pieces, std::string_view separator);
std::string join(const std::vector<int>& numbers, std::string_view separator);

} // namespace grelo
