#include "engine/io/strings.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include <fmt/format.h>
#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uspoof.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include "engine/base/fault.h"

namespace grelo {
namespace {

constexpr char16_t firstKatakana = u'ァ';
constexpr char16_t lastKatakana = u'ヶ';
constexpr char16_t firstHiragana = u'ぁ';

/// Drawn on the character before it.
bool isMark(char32_t character) {
    return (U_GET_GC_MASK(static_cast<UChar32>(character)) & U_GC_M_MASK) != 0;
}

/// ICU's checker of look-alikes, one for each thread, so that none waits on another.
const USpoofChecker& spoofChecker() {
    thread_local const icu::LocalUSpoofCheckerPointer shared([] {
        UErrorCode status = U_ZERO_ERROR;
        USpoofChecker* checker = uspoof_open(&status);
        uspoof_setChecks(checker, USPOOF_INVISIBLE, &status);
        if (U_FAILURE(status)) throw Fault(fmt::format("cannot check look-alikes: {}", u_errorName(status)));
        return checker;
    }());
    return *shared.getAlias();
}

bool isDefaultIgnorable(char32_t character) {
    return u_hasBinaryProperty(static_cast<UChar32>(character), UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

/// An emoji sequence that the emoji font draws as one picture: a flag, a keycap, a skin tone, a family.
bool isDrawnEmoji(std::string_view character) {
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(character);
    return u_stringHasBinaryProperty(text.getBuffer(), text.length(), UCHAR_RGI_EMOJI);
}

/// Breaks the line or steers the text rather than being drawn: a line or paragraph separator, a control, a format
/// control.
bool breaksOrSteers(char32_t character) {
    constexpr std::uint32_t kinds = U_GC_ZL_MASK | U_GC_ZP_MASK | U_GC_CC_MASK | U_GC_CF_MASK;
    return (U_GET_GC_MASK(static_cast<UChar32>(character)) & kinds) != 0;
}

bool holdsHiddenOrBreak(std::string_view text) {
    for (std::size_t offset = 0; offset < text.size();) {
        const char32_t character = nextCharacter(text, offset);
        if (isHidden(character) || breaksOrSteers(character)) return true;
    }
    return false;
}

/// Drawn on the character before it, over any other such mark: an accent, a vowel sign, an enclosing circle.
bool isStackedMark(UChar32 character) {
    return (U_GET_GC_MASK(character) & (U_GC_MN_MASK | U_GC_ME_MASK)) != 0;
}

const icu::Normalizer2& decomposer() {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status)) throw Fault(fmt::format("cannot decompose text: {}", u_errorName(status)));
    return *nfd;
}

/// A decomposed text without the marks typed again on the same character, which are drawn over themselves.
icu::UnicodeString withoutRepeatedMarks(const icu::UnicodeString& decomposed) {
    icu::UnicodeString kept;
    icu::UnicodeString onCharacter;
    for (std::int32_t i = 0; i < decomposed.length(); i = decomposed.moveIndex32(i, 1)) {
        const UChar32 part = decomposed.char32At(i);
        if (!isStackedMark(part)) {
            onCharacter.remove();
        } else if (onCharacter.indexOf(part) >= 0) {
            continue;
        } else {
            onCharacter.append(part);
        }
        kept.append(part);
    }
    return kept;
}

/// Two enclosing marks on one character: each is drawn round all before it, so that which came first cannot be seen
/// and the two orders would pass for two texts.
bool hasTwoEnclosures(const icu::UnicodeString& decomposed) {
    int enclosures = 0;
    for (std::int32_t i = 0; i < decomposed.length(); i = decomposed.moveIndex32(i, 1)) {
        const UChar32 part = decomposed.char32At(i);
        if (!isMark(static_cast<char32_t>(part))) {
            enclosures = 0;
        } else if ((U_GET_GC_MASK(part) & U_GC_ME_MASK) != 0 && ++enclosures > 1) {
            return true;
        }
    }
    return false;
}

/// The text split into the characters as the player sees them.
std::vector<std::string_view> shownCharacters(std::string_view text) {
    std::vector<std::string_view> result;
    std::size_t start = 0;
    for (const std::size_t end : characterEnds(text)) {
        result.push_back(text.substr(start, end - start));
        start = end;
    }
    return result;
}

/// The offset after the last whole character within the first `units` UTF-16 units.
std::size_t offsetOfUnit(std::string_view text, std::int64_t units) {
    std::size_t offset = 0;
    while (offset < text.size()) {
        std::size_t next = offset;
        units -= U16_LENGTH(nextCharacter(text, next));
        if (units < 0) break;
        offset = next;
    }
    return offset;
}

enum class BreakKind {
    /// Characters as the player sees them.
    Character,
    /// Words, as the dictionary of the game's language parts them.
    Word,
};

/// Boundaries over a text that must outlive its use, by rules made once for each thread.
template <BreakKind kind>
class Breaks {
public:
    explicit Breaks(std::string_view text)
        : utext_(utext_openUTF8(nullptr, text.data(), static_cast<std::int64_t>(text.size()), &status_)) {
        thread_local const std::unique_ptr<icu::BreakIterator> shared(make(status_));
        breaks_ = shared.get();
        if (breaks_ && U_SUCCESS(status_)) breaks_->setText(utext_, status_);
    }
    ~Breaks() { utext_close(utext_); }
    Breaks(const Breaks&) = delete;
    Breaks& operator=(const Breaks&) = delete;

    /// Without ICU's rules every code point stands alone.
    bool usable() const { return breaks_ && U_SUCCESS(status_); }
    icu::BreakIterator& iterator() { return *breaks_; }

private:
    static icu::BreakIterator* make(UErrorCode& status) {
        if constexpr (kind == BreakKind::Character) {
            return icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status);
        } else {
            return icu::BreakIterator::createWordInstance(icu::Locale("zh", "TW"), status);
        }
    }

    UErrorCode status_ = U_ZERO_ERROR;
    UText* utext_;
    icu::BreakIterator* breaks_ = nullptr;
};

using CharacterBreaks = Breaks<BreakKind::Character>;
using WordBreaks = Breaks<BreakKind::Word>;

/// Words that the dictionary parts, leaving one of their characters alone on a line, many of them the game's own.
constexpr std::array<std::string_view, 25> wholeWords{
    "許願幣", "禮物盒", "轉蛋券", "轉蛋",   "投票券", "連轉", "經驗值", "親密度", "稀有度",
    "紀念日", "移轉碼", "常用語", "留言者", "管理員", "版主", "圖鑑",   "相框",   "髮飾",
    "贈禮",   "釘選",   "除蟲",   "另一半", "小提示", "採收", "沉穩",
};

/// The last place at or before `offset` where a character as the player sees it ends, so that an emoji sequence, a
/// flag or a letter with its accents is never cut apart. `offset` lies between code points.
std::size_t wholeCharacterEnd(std::string_view text, std::size_t offset) {
    if (offset == 0 || offset >= text.size()) return offset;
    CharacterBreaks breaks(text);
    if (!breaks.usable() || breaks.iterator().isBoundary(static_cast<std::int32_t>(offset))) return offset;
    return static_cast<std::size_t>(std::max(0, breaks.iterator().preceding(static_cast<std::int32_t>(offset))));
}

} // namespace

char32_t nextCharacter(std::string_view text, std::size_t& offset) {
    if (offset >= text.size()) throw Fault("read past the end of a text");
    UChar32 character = 0;
    U8_NEXT_OR_FFFD(text.data(), offset, text.size(), character);
    return static_cast<char32_t>(character);
}

std::vector<std::string_view> characters(std::string_view text) {
    std::vector<std::string_view> result;
    for (std::size_t offset = 0; offset < text.size();) {
        const std::size_t start = offset;
        nextCharacter(text, offset);
        result.push_back(text.substr(start, offset - start));
    }
    return result;
}

std::string validUtf8(std::string_view text) {
    std::string result;
    return icu::UnicodeString::fromUTF8(text).toUTF8String(result);
}

std::vector<std::size_t> wordBoundaries(std::string_view text) {
    WordBreaks breaks(text);
    if (!breaks.usable()) return characterEnds(text);
    std::vector<std::size_t> boundaries;
    breaks.iterator().first();
    for (std::int32_t end = breaks.iterator().next(); end != icu::BreakIterator::DONE; end = breaks.iterator().next()) {
        boundaries.push_back(static_cast<std::size_t>(end));
    }
    for (const std::string_view word : wholeWords) {
        for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
            std::erase_if(boundaries,
                          [&](std::size_t boundary) { return boundary > at && boundary < at + word.size(); });
        }
    }
    return boundaries;
}

std::vector<std::size_t> characterEnds(std::string_view text) {
    std::vector<std::size_t> ends;
    CharacterBreaks breaks(text);
    if (breaks.usable()) {
        breaks.iterator().first();
        for (std::int32_t end = breaks.iterator().next(); end != icu::BreakIterator::DONE;
             end = breaks.iterator().next()) {
            ends.push_back(static_cast<std::size_t>(end));
        }
        return ends;
    }
    for (std::size_t offset = 0; offset < text.size();) {
        nextCharacter(text, offset);
        ends.push_back(offset);
    }
    return ends;
}

bool isHidden(char32_t character) {
    constexpr char32_t brailleBlank = U'\u2800';
    // Spaces and line breaks that show as what they are.
    constexpr std::u32string_view shown = U" \t\n\v\f\r\u3000\u2028\u2029";
    if (shown.find(character) != shown.npos) return false;
    const auto type = static_cast<UCharCategory>(u_charType(static_cast<UChar32>(character)));
    return u_hasBinaryProperty(static_cast<UChar32>(character), UCHAR_DEFAULT_IGNORABLE_CODE_POINT) ||
           type == U_SPACE_SEPARATOR || type == U_CONTROL_CHAR || character == brailleBlank;
}

bool looksBlank(std::string_view text) {
    for (std::size_t offset = 0; offset < text.size();) {
        const char32_t character = nextCharacter(text, offset);
        if (!isHidden(character) && !u_isUWhiteSpace(static_cast<UChar32>(character)) && !isMark(character)) {
            return false;
        }
    }
    return true;
}

bool hasHiddenCharacter(std::string_view text) {
    for (const std::string_view character : shownCharacters(text)) {
        // Selectors, joiners and tags belong to an emoji only where the font has a picture for the whole; anywhere
        // else they draw nothing.
        if (holdsHiddenOrBreak(character) && !isDrawnEmoji(character)) return true;
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString decomposed = decomposer().normalize(icu::UnicodeString::fromUTF8(text), status);
    return U_FAILURE(status) || withoutRepeatedMarks(decomposed).length() != decomposed.length() ||
           hasTwoEnclosures(decomposed);
}

int mostStackedMarks(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    int most = 0;
    for (const std::string_view character : shownCharacters(text)) {
        // Decomposed, so that an accented letter counts its own accents.
        const icu::UnicodeString parts = decomposer().normalize(icu::UnicodeString::fromUTF8(character), status);
        int marks = 0;
        for (std::int32_t i = 0; i < parts.length(); i = parts.moveIndex32(i, 1)) {
            const UChar32 part = parts.char32At(i);
            if (isStackedMark(part) && !isDefaultIgnorable(static_cast<char32_t>(part))) ++marks;
        }
        most = std::max(most, marks);
    }
    return most;
}

int utf16Length(std::string_view text) {
    int units = 0;
    for (std::size_t offset = 0; offset < text.size();) units += U16_LENGTH(nextCharacter(text, offset));
    return units;
}

std::string utf16Left(std::string_view text, int count) {
    return std::string(text.substr(0, wholeCharacterEnd(text, offsetOfUnit(text, count))));
}

std::string utf16Mid(std::string_view text, int start, int count) {
    const std::size_t begin = offsetOfUnit(text, start);
    const std::size_t end = offsetOfUnit(text, std::int64_t{start} + std::max(count, 0));
    return std::string(text.substr(begin, end - begin));
}

bool hasUndrawableCharacter(std::string_view text) {
    constexpr char32_t blackFlag = U'\U0001F3F4';
    constexpr char32_t cancelTag = U'\U000E007F';
    const auto isTag = [](char32_t character) { return character >= U'\U000E0000' && character <= cancelTag; };
    for (std::size_t offset = 0; offset < text.size();) {
        const char32_t character = nextCharacter(text, offset);
        const auto type = static_cast<UCharCategory>(u_charType(static_cast<UChar32>(character)));
        if (type == U_UNASSIGNED || type == U_PRIVATE_USE_CHAR || isTag(character)) return true;
        if (character != blackFlag) continue;
        // A flag's tags spell its region and end with the cancel tag.
        std::size_t next = offset;
        std::size_t letters = 0;
        bool ended = false;
        while (!ended && next < text.size()) {
            std::size_t after = next;
            const char32_t tag = nextCharacter(text, after);
            if (!isTag(tag)) break;
            next = after;
            ended = tag == cancelTag;
            if (!ended) ++letters;
        }
        if (next != offset && !(ended && letters > 0)) return true;
        offset = next;
    }
    return false;
}

bool inRanges(std::span<const CodeRange> ranges, char32_t character) {
    const auto after = std::ranges::upper_bound(ranges, character, {}, &CodeRange::first);
    return after != ranges.begin() && std::prev(after)->last >= character;
}

bool hasUncoveredCharacter(std::string_view text, const std::function<bool(char32_t)>& drawn) {
    for (std::size_t offset = 0; offset < text.size();) {
        const char32_t character = nextCharacter(text, offset);
        const auto code = static_cast<UChar32>(character);
        if (u_hasBinaryProperty(code, UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) continue;
        const UCharDirection direction = u_charDirection(code);
        if (direction == U_RIGHT_TO_LEFT || direction == U_RIGHT_TO_LEFT_ARABIC) return true;
        if (!drawn(character)) return true;
    }
    return false;
}

std::string foldCompatibility(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* folder = icu::Normalizer2::getNFKCInstance(status);
    if (U_FAILURE(status)) throw Fault(fmt::format("cannot fold text: {}", u_errorName(status)));
    std::string result;
    return folder->normalize(icu::UnicodeString::fromUTF8(text), status).toUTF8String(result);
}

std::string lookAlikeKey(std::string_view text) {
    std::string shown;
    for (std::size_t offset = 0; offset < text.size();) {
        const std::size_t start = offset;
        const char32_t character = nextCharacter(text, offset);
        if (!isDefaultIgnorable(character) && !breaksOrSteers(character)) {
            shown.append(text.substr(start, offset - start));
        }
    }
    // The skeleton leaves fullwidth letters and digits as they are; folding first maps them.
    const icu::UnicodeString folded = icu::UnicodeString::fromUTF8(foldCompatibility(shown));
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString skeleton;
    uspoof_getSkeletonUnicodeString(&spoofChecker(), 0, folded, skeleton, &status);
    if (U_FAILURE(status)) throw Fault(fmt::format("cannot compare look-alikes: {}", u_errorName(status)));
    // The skeleton is decomposed, and a mark typed twice looks as if typed once.
    std::string result;
    return withoutRepeatedMarks(skeleton).toUTF8String(result);
}

std::string foldForSearch(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* folder = icu::Normalizer2::getNFKCCasefoldInstance(status);
    if (U_FAILURE(status)) throw Fault(fmt::format("cannot fold text: {}", u_errorName(status)));
    icu::UnicodeString folded = folder->normalize(icu::UnicodeString::fromUTF8(text), status);
    for (int i = 0; i < folded.length(); ++i) {
        const char16_t unit = folded[i];
        if (unit >= firstKatakana && unit <= lastKatakana) {
            folded.setCharAt(i, static_cast<char16_t>(unit - firstKatakana + firstHiragana));
        }
    }
    std::string result;
    return folded.toUTF8String(result);
}

bool containsFolded(std::string_view text, std::string_view keyword) {
    return foldForSearch(text).find(foldForSearch(keyword)) != std::string::npos;
}

std::string_view trim(std::string_view text) {
    constexpr std::string_view blanks = " \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string asciiLower(std::string_view text) {
    std::string result(text);
    for (char& letter : result) {
        if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
    }
    return result;
}

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    for (std::size_t hit = 0; !from.empty() && (hit = text.find(from)) != std::string_view::npos;) {
        result.append(text.substr(0, hit)).append(to);
        text.remove_prefix(hit + from.size());
    }
    return result.append(text);
}

std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    for (std::size_t hit = 0; (hit = text.find(separator)) != std::string_view::npos;) {
        pieces.emplace_back(text.substr(0, hit));
        text.remove_prefix(hit + 1);
    }
    pieces.emplace_back(text);
    return pieces;
}

std::string join(const std::vector<std::string>& pieces, std::string_view separator) {
    return fmt::to_string(fmt::join(pieces, separator));
}

std::string join(const std::vector<int>& numbers, std::string_view separator) {
    return fmt::to_string(fmt::join(numbers, separator));
}

} // namespace grelo
