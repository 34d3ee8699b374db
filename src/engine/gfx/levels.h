#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace grelo {

/// A texture drawn reduced has this many smaller levels. Deeper ones would mix neighbours on a shared page.
inline constexpr int kSmallerLevels = 2;

/// Four bytes a texel, rows top first.
struct Texels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> bytes;
};

/// Filtering straight alpha would bleed the colour of transparent texels into every edge.
void premultiplyTexels(std::span<std::uint8_t> bytes);

/// The side of the next smaller level.
int halvedSide(int side);
/// The next smaller level of premultiplied texels: each the source filtered at its centre, as the driver's own levels
/// are, so the mean of four on even sides.
Texels halved(std::span<const std::uint8_t> bytes, int width, int height);

/// The smaller levels of a picture, made when the content is baked, so that the frame that first draws it reduced
/// need not. They lie one below the other in one file beside the picture's own, premultiplied.
std::string levelsFileOf(const std::string& pictureFile);
/// The smaller levels of premultiplied texels, stacked as their file keeps them.
Texels stackedLevels(const Texels& premultiplied);
/// Splits a stack of levels of a picture of that size; empty when the stack does not fit it.
std::vector<Texels> unstackLevels(const Texels& stack, int width, int height);

} // namespace grelo
