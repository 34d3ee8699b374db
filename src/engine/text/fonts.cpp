/*
 * Opens the located faces with HarfBuzz once per process, picks a face for each character and
 * turns runs of text into glyphs. The face that `faceFor` picks is what `shape` takes, and lengths
 * come back in ems, so one result serves every text size. An uninstalled face has an empty path
 * and a null font: it covers nothing and shapes to nothing. Short runs are answered from a cache.
 */
#include "engine/text/fonts.h"

#include <hb.h>

#include <unordered_map>

namespace grelo {
namespace {

// Fonts are scaled to this many steps an em, so an advance of 2048 becomes 0.5 in `toEms`.
constexpr int stepsPerEm = 4096;

template <class T, class Destroy>
std::unique_ptr<T, Destroy> own(T* object, Destroy destroy) {
    return {object, destroy};
}

constexpr hb_feature_t switchedOff(hb_tag_t tag) {
    return {tag, 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};
}

float toEms(hb_position_t steps) {
    return static_cast<float>(steps) / stepsPerEm;
}

} // namespace

const Fonts& Fonts::installed() {
    static const Fonts fonts;
    return fonts;
}

Fonts::Fonts() {
    const auto files = installedFontFiles();
    for (std::size_t face = 0; face < files.size(); ++face) faces_.at(face) = open(files.at(face));
}

// The blob and face handles are let go on return; the font keeps its own reference to the face,
// and the face to the blob.
Fonts::Face Fonts::open(File file) {
    if (file.path.empty()) return {};
    const auto blob = own(hb_blob_create_from_file(file.path.c_str()), hb_blob_destroy);
    const auto face = own(hb_face_create(blob.get(), static_cast<unsigned>(file.index)), hb_face_destroy);
    std::shared_ptr<hb_font_t> font(hb_font_create(face.get()), hb_font_destroy);
    hb_font_set_scale(font.get(), stepsPerEm, stepsPerEm);
    // Immutable, so that several threads can shape with it at once.
    hb_font_make_immutable(font.get());
    return {std::move(file), std::move(font)};
}

bool Fonts::covers(FontFace face, char32_t character) const {
    hb_font_t* font = faces_.at(static_cast<std::size_t>(face)).font.get();
    hb_codepoint_t glyph = 0;
    return font && hb_font_get_nominal_glyph(font, character, &glyph);
}

bool Fonts::draws(char32_t character) const {
    // Without a bold file, `faceFor` gives bold text the regular face, so that face's coverage
    // alone decides.
    const bool bold = file(FontFace::Bold).path.empty() || covers(FontFace::Bold, character);
    return (covers(FontFace::Regular, character) && bold) || covers(FontFace::Emoji, character) ||
           covers(FontFace::Symbols, character);
}

FontFace Fonts::faceFor(char32_t character, bool bold) const {
    const FontFace text = bold && !file(FontFace::Bold).path.empty() ? FontFace::Bold : FontFace::Regular;
    if (covers(text, character)) return text;
    if (covers(FontFace::Emoji, character)) return FontFace::Emoji;
    // What no face covers stays with the text face, which shapes it as its missing glyph.
    return covers(FontFace::Symbols, character) ? FontFace::Symbols : text;
}

std::vector<Fonts::Glyph> Fonts::shape(std::u32string_view run, FontFace face) const {
    hb_font_t* font = faces_.at(static_cast<std::size_t>(face)).font.get();
    if (!font || run.empty()) return {};

    // A label that is fitted or restyled lays out its text again at each step, and a list's rows share many words.
    // The fonts never change, so a short run's glyphs are kept, per thread, up to a bound.
    constexpr std::size_t longestKept = 64, mostKept = 4096;
    thread_local std::unordered_map<std::u32string, std::vector<Glyph>> kept[4];
    auto& ofFace = kept[static_cast<std::size_t>(face)];
    const bool keeps = run.size() <= longestKept;
    if (keeps) {
        if (const auto found = ofFace.find(std::u32string(run)); found != ofFace.end()) return found->second;
    }
    std::vector<Glyph> glyphs = shapeAnew(font, run);
    if (keeps) {
        // A full map is emptied whole: the 4097th distinct run starts it afresh, and words still
        // in use are shaped once more.
        if (ofFace.size() >= mostKept) ofFace.clear();
        ofFace.emplace(run, glyphs);
    }
    return glyphs;
}

std::vector<Fonts::Glyph> Fonts::shapeAnew(hb_font_t* font, std::u32string_view run) {
    const auto buffer = own(hb_buffer_create(), hb_buffer_destroy);
    const int length = static_cast<int>(run.size());
    hb_buffer_add_utf32(buffer.get(), reinterpret_cast<const std::uint32_t*>(run.data()), length, 0, length);
    hb_buffer_set_direction(buffer.get(), HB_DIRECTION_LTR);
    // Ignorable characters, such as zero-width joiners, leave no glyph, so the count below can be
    // smaller than the run's length.
    hb_buffer_set_flags(buffer.get(), HB_BUFFER_FLAG_REMOVE_DEFAULT_IGNORABLES);
    // Without these a character's width does not depend on its neighbours, which line breakers rely on.
    static constexpr std::array features{switchedOff(HB_TAG('k', 'e', 'r', 'n')),
                                         switchedOff(HB_TAG('l', 'i', 'g', 'a')),
                                         switchedOff(HB_TAG('l', 'o', 'c', 'l'))};
    hb_shape(font, buffer.get(), features.data(), features.size());

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), &count);
    std::vector<Glyph> glyphs(count);
    for (unsigned i = 0; i < count; ++i) {
        const hb_glyph_position_t& at = positions[i];
        // After shaping, `codepoint` holds the glyph's index in the font, not a character.
        glyphs[i] = {infos[i].codepoint, {toEms(at.x_offset), toEms(at.y_offset)}, toEms(at.x_advance)};
    }
    return glyphs;
}

} // namespace grelo
