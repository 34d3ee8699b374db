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

/// Where a text may break, kept for the text asked last: a label that shrinks its font to fit asks again for each size.
const std::vector<BreakableCharacter>& placesIn(std::string_view text) {
    thread_local std::string lastText;
    thread_local std::vector<BreakableCharacter> lastPlaces;
    if (text != lastText || lastPlaces.empty()) {
        lastPlaces = lineBreakPlaces(text);
        lastText = text;
    }
    return lastPlaces;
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
        : characters_(placesIn(text)), width_(width), starts_(characters_.size(), false) {
        advances_.reserve(characters_.size());
        texts_.reserve(characters_.size());
        widthsBefore_.reserve(characters_.size() + 1);
        lettersBefore_.reserve(characters_.size() + 1);
        widthsBefore_.push_back(0);
        lettersBefore_.push_back(0);
        for (const BreakableCharacter& each : characters_) {
            texts_.push_back(text.substr(each.begin, each.end - each.begin));
            advances_.push_back(each.lineFeed ? 0 : advanceOf(texts_.back(), style));
            widthsBefore_.push_back(widthsBefore_.back() + advances_.back());
            lettersBefore_.push_back(lettersBefore_.back() + (isLetter(texts_.back()) ? 1 : 0));
        }
    }

    /// Lays out each paragraph in as few lines as its breaks allow. A line breaks at the loosest place that fits on
    /// it (between phrases, else between words, else inside a word, else before the character that does not fit);
    /// among layouts of as many lines, the one that breaks after marks, leaves no line of two letters or fewer and
    /// keeps its lines most even wins, so a sentence breaks alike in every box that holds it in as many lines.
    void layOut() {
        for (std::size_t begin = 0; begin < characters_.size();) {
            std::size_t end = begin;
            while (end < characters_.size() && !characters_[end].lineFeed) ++end;
            layOut(begin, end);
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
    /// What the lines from one character to the end of its paragraph cost, compared in this order.
    struct Cost {
        int lines = 0;
        int penalty = 0;
        float unevenness = 0; ///< the sum of the lines' widths squared

        bool operator<(const Cost& other) const {
            if (lines != other.lines) return lines < other.lines;
            if (penalty != other.penalty) return penalty < other.penalty;
            return unevenness < other.unevenness;
        }
    };

    void layOut(std::size_t begin, std::size_t end) {
        if (begin == end) return;
        std::vector<Cost> costs(end - begin + 1);
        std::vector<std::size_t> next(end - begin + 1, end);
        const auto at = [begin](std::size_t i) { return i - begin; };
        for (std::size_t start = end; start-- > begin;) {
            Cost& best = costs[at(start)];
            const float whole = widthOf(start, end);
            // A character wider than the whole line stands alone on it rather than after an empty one.
            if (whole <= width_ || start + 1 == end) {
                const bool shortTail = start > begin && lettersIn(start, end) <= shortLastLine;
                best = {1, shortTail ? shortLinePenalty : 0, whole * whole};
                continue;
            }
            // The places where a line from `start` may end, the loosest first.
            std::size_t last = start + 1;
            LineBreak loosest = characters_[last].before;
            for (float line = advances_[start]; last + 1 < end && line + advances_[last] <= width_;) {
                line += advances_[last];
                loosest = std::max(loosest, characters_[++last].before);
            }
            best.lines = 0;
            for (std::size_t stop = last; stop > start; --stop) {
                if (loosest == LineBreak::Never ? stop != last : characters_[stop].before != loosest) continue;
                const float line = widthOf(start, stop);
                const Cost& rest = costs[at(stop)];
                const Cost cost{rest.lines + 1, rest.penalty + breakPenalty(start, stop),
                                rest.unevenness + line * line};
                if (best.lines == 0 || cost < best) {
                    best = cost;
                    next[at(start)] = stop;
                }
            }
        }
        for (std::size_t start = next[0]; start < end; start = next[at(start)]) starts_[start] = true;
    }

    /// A line that ends after a sentence costs nothing, after a clause a little, and anywhere else more; a list
    /// that 、 joins is one phrase, which a line parts only where no other phrase ends.
    int breakPenalty(std::size_t start, std::size_t stop) const {
        const std::string_view before = texts_[stop - 1];
        int penalty = before == "。" || before == "！" || before == "？" || before == "…" ? 0
                      : before == "、"                                                    ? 7
                      : endsPhrase(before) || closesPhrase(before)                        ? 2
                      : isBlank(before)                                                   ? 4
                      : characters_[stop].before == LineBreak::BetweenPhrases             ? 6
                                                                                          : 8;
        if (lettersIn(start, stop) <= shortLastLine) penalty += shortLinePenalty;
        return penalty;
    }

    /// More than any choice of places: a line of two letters or fewer is the last resort.
    static constexpr int shortLinePenalty = 20;

    float widthOf(std::size_t begin, std::size_t end) const { return widthsBefore_[end] - widthsBefore_[begin]; }

    int lettersIn(std::size_t begin, std::size_t end) const { return lettersBefore_[end] - lettersBefore_[begin]; }

    std::vector<BreakableCharacter> characters_;
    std::vector<std::string_view> texts_;
    std::vector<float> advances_;
    std::vector<float> widthsBefore_;
    std::vector<int> lettersBefore_;
    float width_;
    std::vector<bool> starts_;
};

} // namespace

std::string breakLines(std::string_view text, const TextStyle& style, float width) {
    const Shown shown(text, style.richText);
    Lines lines(shown.text, style, width);
    lines.layOut();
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
