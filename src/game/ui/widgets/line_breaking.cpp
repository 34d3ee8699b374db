#include "game/ui/widgets/line_breaking.h"

#include <algorithm>
#include <array>

#include "engine/io/strings.h"
#include "engine/text/line_breaks.h"
#include "engine/text/markup.h"

namespace grelo {
namespace {

/// How much a character as the player sees it widens a line; a sequence is shaped whole, as the label draws it.
float advanceOf(std::string_view character, const TextStyle& style) {
    std::size_t offset = 0;
    const char32_t first = nextCharacter(character, offset);
    if (offset == character.size()) return characterAdvance(first, style);
    TextStyle plain = style;
    plain.richText = false;
    return measureText(character, plain).x;
}

bool isBlank(std::string_view character) {
    return character == " " || character == "\t" || character == "\u3000";
}

/// Marks after which a line reads as a whole phrase.
bool endsPhrase(std::string_view character) {
    constexpr std::array<std::string_view, 7> marks{"。", "，", "、", "！", "？", "；", "："};
    return std::ranges::find(marks, character) != marks.end();
}

/// The text that the label draws, colour tags left out, with the place in the whole text of each of its bytes.
struct Shown {
    std::string text;
    std::vector<std::size_t> origin;

    Shown(std::string_view whole, bool richText) {
        const auto add = [this, whole](std::string_view part) {
            const auto at = static_cast<std::size_t>(part.data() - whole.data());
            text += part;
            for (std::size_t i = 0; i < part.size(); ++i) origin.push_back(at + i);
        };
        if (!richText) {
            add(whole);
            return;
        }
        for (const TextSpan& span : splitColorTags(whole)) add(span.text);
    }
};

/// The characters of a text and where its lines start.
class Lines {
public:
    Lines(std::string_view text, const TextStyle& style, float width)
        : text_(text), characters_(lineBreakPlaces(text)), width_(width), starts_(characters_.size(), false) {
        advances_.reserve(characters_.size());
        texts_.reserve(characters_.size());
        for (const BreakableCharacter& each : characters_) {
            texts_.push_back(text.substr(each.begin, each.end - each.begin));
            advances_.push_back(each.lineFeed ? 0 : advanceOf(texts_.back(), style));
        }
    }

    /// Each line takes as much as fits. A word that does not fit moves to the next line whole; a word too long for a
    /// line breaks between its characters where the character rules allow, and a character wider than the whole line
    /// stands alone on it rather than after an empty one.
    void fill() {
        std::size_t lineStart = 0, wordStart = 0, pieceStart = 0;
        float lineWidth = 0;
        for (std::size_t i = 0; i < characters_.size(); ++i) {
            if (characters_[i].lineFeed) {
                lineStart = wordStart = pieceStart = i + 1;
                lineWidth = 0;
                continue;
            }
            if (characters_[i].before == LineBreak::BetweenWords) wordStart = i;
            if (characters_[i].before != LineBreak::Never) pieceStart = i;
            if (lineWidth > 0 && lineWidth + advances_[i] > width_) {
                lineStart = wordStart > lineStart ? wordStart : pieceStart > lineStart ? pieceStart : i;
                starts_[lineStart] = true;
                lineWidth = widthOf(lineStart, i);
            }
            lineWidth += advances_[i];
        }
    }

    /// A paragraph whose last line holds two characters or fewer takes words down to it from the line before, where
    /// that line keeps more than two and the box is wide enough, and best from after a mark that ends a phrase.
    void mendShortTails() {
        for (std::size_t begin = 0; begin < characters_.size();) {
            std::size_t end = begin;
            while (end < characters_.size() && !characters_[end].lineFeed) ++end;
            mendShortTail(begin, end);
            begin = end + 1;
        }
    }

    /// The text with a line feed before each character that starts a line; `origin` places the characters in it.
    std::string joined(std::string_view whole, const std::vector<std::size_t>& origin) const {
        std::string result;
        std::size_t copied = 0;
        for (std::size_t i = 0; i < characters_.size(); ++i) {
            if (!starts_[i]) continue;
            const std::size_t at = origin[characters_[i].begin];
            result.append(whole.substr(copied, at - copied)).push_back('\n');
            copied = at;
        }
        return result.append(whole.substr(copied));
    }

private:
    void mendShortTail(std::size_t begin, std::size_t end) {
        std::size_t last = end, previous = begin;
        for (std::size_t i = begin + 1; i < end; ++i) {
            if (!starts_[i]) continue;
            previous = last == end ? begin : last;
            last = i;
        }
        if (last == end || lettersIn(last, end) > shortLastLine) return;
        std::size_t chosen = 0;
        for (std::size_t i = last - 1; i > previous; --i) {
            if (characters_[i].before != LineBreak::BetweenWords || isBlank(texts_[i])) continue;
            if (widthOf(i, end) > width_) break;
            if (lettersIn(i, end) <= shortLastLine) continue;
            if (lettersIn(previous, i) <= shortLastLine) break;
            if (chosen == 0) chosen = i;
            if (endsPhrase(texts_[i - 1])) {
                chosen = i;
                break;
            }
        }
        if (chosen == 0) return;
        starts_[last] = false;
        starts_[chosen] = true;
    }

    float widthOf(std::size_t begin, std::size_t end) const {
        float width = 0;
        for (std::size_t i = begin; i < end; ++i) width += advances_[i];
        return width;
    }

    int lettersIn(std::size_t begin, std::size_t end) const {
        return grelo::lettersIn(
            text_.substr(characters_[begin].begin, characters_[end - 1].end - characters_[begin].begin));
    }

    std::string_view text_;
    std::vector<BreakableCharacter> characters_;
    std::vector<std::string_view> texts_;
    std::vector<float> advances_;
    float width_;
    std::vector<bool> starts_;
};

} // namespace

std::string breakLines(std::string_view text, const TextStyle& style, float width) {
    const Shown shown(text, style.richText);
    Lines lines(shown.text, style, width);
    lines.fill();
    lines.mendShortTails();
    return lines.joined(text, shown.origin);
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
