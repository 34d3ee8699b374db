#include "engine/text/text_layout.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/text/fonts.h"
#include "engine/text/markup.h"

namespace grelo {
namespace {

/// The middle of an ideograph above the baseline, in ems. It is put in the middle of the line.
constexpr float ideographMiddle = 0.38f;

/// A grapheme of more marks than this would stack them out of its line.
constexpr int mostMarks = 3;
constexpr char32_t joiner = U'\u200D';
constexpr char32_t emojiStyle = U'\uFE0F';

bool isMark(char32_t character) {
    const auto type = static_cast<UCharCategory>(u_charType(static_cast<UChar32>(character)));
    return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_COMBINING_SPACING_MARK;
}

/// Belongs to the picture of the character before it: a joiner, a variation selector, a skin tone, a flag's tag.
bool extendsEmoji(char32_t character) {
    return character == joiner || u_hasBinaryProperty(static_cast<UChar32>(character), UCHAR_VARIATION_SELECTOR) ||
           u_hasBinaryProperty(static_cast<UChar32>(character), UCHAR_EMOJI_MODIFIER) ||
           (character >= U'\U000E0020' && character <= U'\U000E007F') || character == U'\u20E3';
}

/// Tabs read as blanks; other control characters take no room.
std::optional<char32_t> printable(char32_t character) {
    if (character == U'\t') return U' ';
    if (character < U' ' || character == 0x7f) return std::nullopt;
    return character;
}

class Typesetter {
public:
    explicit Typesetter(const TextStyle& style) : style_(style) {}

    void add(const TextSpan& span) {
        color_ = span.color;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(span.text.data());
        const auto length = static_cast<std::int32_t>(span.text.size());
        for (std::int32_t at = 0; at < length;) {
            UChar32 character = 0;
            U8_NEXT_OR_FFFD(bytes, at, length, character);
            add(static_cast<char32_t>(character));
        }
        endRun();
    }

    TextLayout finish() {
        endLine();
        const float share = static_cast<float>(style_.alignment) * 0.5f;
        std::size_t glyph = 0;
        for (const Line& line : lines_) {
            for (; glyph < line.end; ++glyph) layout_.glyphs[glyph].pen.x += (layout_.size.x - line.width) * share;
        }
        layout_.size.y = static_cast<float>(lines_.size()) * style_.lineHeight();
        return std::move(layout_);
    }

private:
    struct Line {
        std::size_t end;
        float width;
    };

    void add(char32_t character) {
        if (character == U'\n' || character == U'\u2028' || character == U'\u2029') return endLine();
        const auto shown = printable(character);
        if (!shown) return;
        const bool afterJoiner = std::exchange(afterJoiner_, *shown == joiner);
        FontFace face = fonts_.faceFor(*shown, style_.bold);
        if (*shown == emojiStyle && !run_.empty() && face_ != FontFace::Emoji &&
            fonts_.covers(FontFace::Emoji, run_.back())) {
            // The character before asks to be drawn as an emoji.
            const char32_t base = run_.back();
            run_.pop_back();
            endRun();
            face_ = face = FontFace::Emoji;
            run_ += base;
        } else if (!run_.empty() && (extendsEmoji(*shown) || (afterJoiner && fonts_.covers(face_, *shown)))) {
            // An emoji sequence stays in one run, to be drawn as one picture.
            face = face_;
        } else if (isMark(*shown)) {
            // Drawn with its character where that face has it; one that no face has is left out, as are too many.
            if (++marks_ > mostMarks) return;
            if (!run_.empty() && fonts_.covers(face_, *shown)) face = face_;
            if (!fonts_.covers(face, *shown)) return;
        } else {
            marks_ = 0;
        }
        if (face != face_) endRun();
        face_ = face;
        run_ += *shown;
    }

    void endRun() {
        const float em = style_.em();
        const float baseline = -(static_cast<float>(lines_.size()) + 0.5f) * style_.lineHeight() - ideographMiddle * em;
        for (const Fonts::Glyph& glyph : fonts_.shape(run_, face_)) {
            const Vec2 pen{penX_ + glyph.offset.x * em, baseline + glyph.offset.y * em};
            layout_.glyphs.push_back({face_, glyph.index, pen, color_});
            penX_ += glyph.advance * em;
        }
        run_.clear();
    }

    void endLine() {
        endRun();
        lines_.push_back({layout_.glyphs.size(), penX_});
        layout_.size.x = std::max(layout_.size.x, penX_);
        penX_ = 0;
    }

    const Fonts& fonts_ = Fonts::installed();
    const TextStyle& style_;
    TextLayout layout_;
    std::vector<Line> lines_;
    std::u32string run_;
    FontFace face_ = FontFace::Regular;
    int marks_ = 0;
    bool afterJoiner_ = false;
    std::optional<Color> color_;
    float penX_ = 0;
};

} // namespace

TextLayout layOutText(std::string_view text, const TextStyle& style) {
    if (text.empty() || style.fontSize <= 0) return {};
    Typesetter typesetter(style);
    if (style.richText) {
        for (const TextSpan& span : splitColorTags(text)) typesetter.add(span);
    } else {
        typesetter.add({text, std::nullopt});
    }
    return typesetter.finish();
}

Vec2 measureText(std::string_view text, const TextStyle& style) {
    return layOutText(text, style).size;
}

float characterAdvance(char32_t character, const TextStyle& style) {
    const auto shown = printable(character);
    if (!shown) return 0;
    // Breaking a list's texts into lines asks for every character; shaping each anew took most of the list's frame.
    // The fonts never change, so what a character shapes to is kept, per thread, for as long as the process runs.
    thread_local std::unordered_map<char32_t, std::vector<float>> shaped[2];
    auto& kept = shaped[style.bold ? 1 : 0];
    auto found = kept.find(*shown);
    if (found == kept.end()) {
        const Fonts& fonts = Fonts::installed();
        std::vector<float> advances;
        for (const Fonts::Glyph& glyph : fonts.shape({&*shown, 1}, fonts.faceFor(*shown, style.bold))) {
            advances.push_back(glyph.advance);
        }
        found = kept.emplace(*shown, std::move(advances)).first;
    }
    float advance = 0;
    for (const float each : found->second) advance += each * style.em();
    return advance;
}

} // namespace grelo
