/*
 * Makes the smaller levels of a texture on the CPU and packs them into one picture and out again.
 * Texels are premultiplied first, then `stackedLevels` halves repeatedly, each level from the one
 * above, and lays the results below each other. `unstackLevels` keeps no sizes from the stack: it
 * repeats the same halving from the full picture's size, so both must agree on `halvedSide` and
 * `kSmallerLevels`.
 */
#include "engine/gfx/levels.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace grelo {
namespace {

constexpr std::size_t bytesPerTexel = 4;

/// Where each texel of a smaller level takes its source along one side: the first of two neighbours and the second's
/// weight in 256ths. An even side gives the mean of two; an odd one a blend drifting across the texels.
std::vector<std::pair<int, int>> tapsAlong(int side) {
    const int half = halvedSide(side);
    std::vector<std::pair<int, int>> taps(static_cast<std::size_t>(half));
    for (int i = 0; i < half; ++i) {
        // Side 5 has two taps: centre 0.75 blends texels 0 and 1 with weight 192, centre 3.25
        // blends 3 and 4 with weight 64. On side 4 the weights are 128. The last texel has no
        // neighbour and gets weight 0, which tells `halved` not to read beyond it.
        const double centre = (i + 0.5) * side / half - 0.5;
        const int first = std::clamp(static_cast<int>(centre), 0, side - 1);
        const int weight = std::clamp(static_cast<int>(std::lround((centre - first) * 256)), 0, 256);
        taps[static_cast<std::size_t>(i)] = {first, first + 1 < side ? weight : 0};
    }
    return taps;
}

/// The mean of each four, which is what filtering at their centre gives on even sides, at a fraction of its cost.
Texels boxed(std::span<const std::uint8_t> bytes, int width, int height) {
    Texels half{width / 2, height / 2, {}};
    half.bytes.resize(static_cast<std::size_t>(half.width) * half.height * bytesPerTexel);
    const std::size_t stride = static_cast<std::size_t>(width) * bytesPerTexel;
    std::uint8_t* out = half.bytes.data();
    for (int y = 0; y < half.height; ++y) {
        const std::uint8_t* in = bytes.data() + 2 * static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < half.width; ++x, in += 2 * bytesPerTexel) {
            // Adding 2 before dividing by 4 rounds to nearest: 10, 10, 11 and 11 give 44 / 4 = 11.
            for (std::size_t c = 0; c < bytesPerTexel; ++c) {
                *out++ = static_cast<std::uint8_t>(
                    (in[c] + in[c + bytesPerTexel] + in[c + stride] + in[c + stride + bytesPerTexel] + 2) / 4);
            }
        }
    }
    return half;
}

} // namespace

// Works in place and must run once per picture, since a second pass would darken it again. With
// alpha 128, a channel of 200 becomes 100. Bytes after the last whole texel are left alone.
void premultiplyTexels(std::span<std::uint8_t> bytes) {
    std::uint8_t* const end = bytes.data() + bytes.size() / bytesPerTexel * bytesPerTexel;
    for (std::uint8_t* texel = bytes.data(); texel != end; texel += bytesPerTexel) {
        const unsigned alpha = texel[3];
        if (alpha == 255) continue;
        for (int i = 0; i < 3; ++i) texel[i] = static_cast<std::uint8_t>((texel[i] * alpha + 127) / 255);
    }
}

// Odd sides round down, 5 to 2, and a side of 1 stays 1, so a long thin picture can still shrink
// along its other side.
int halvedSide(int side) {
    return std::max(side / 2, 1);
}

Texels halved(std::span<const std::uint8_t> bytes, int width, int height) {
    // With both sides even, the weights below would all be 128 and give the same bytes, so this is
    // purely the faster way.
    if (width % 2 == 0 && height % 2 == 0) return boxed(bytes, width, height);
    const auto columns = tapsAlong(width), rows = tapsAlong(height);
    Texels half{static_cast<int>(columns.size()), static_cast<int>(rows.size()), {}};
    half.bytes.resize(static_cast<std::size_t>(half.width) * half.height * bytesPerTexel);
    const std::size_t stride = static_cast<std::size_t>(width) * bytesPerTexel;
    std::uint8_t* out = half.bytes.data();
    for (const auto& [row, down] : rows) {
        const std::uint8_t* top = bytes.data() + static_cast<std::size_t>(row) * stride;
        // With no weight on the second row, the first is read twice, so the last row never leads
        // past the end of the source.
        const std::uint8_t* bottom = down > 0 ? top + stride : top;
        for (const auto& [column, across] : columns) {
            const std::size_t left = static_cast<std::size_t>(column) * bytesPerTexel,
                              right = across > 0 ? left + bytesPerTexel : left;
            for (std::size_t c = 0; c < bytesPerTexel; ++c) {
                // The weights of each step add up to 256, those of both to 65536. Hence the shift
                // by 16, with half of that added to round; the largest sum still fits an int.
                const int upper = top[left + c] * (256 - across) + top[right + c] * across;
                const int lower = bottom[left + c] * (256 - across) + bottom[right + c] * across;
                *out++ = static_cast<std::uint8_t>((upper * (256 - down) + lower * down + (1 << 15)) >> 16);
            }
        }
    }
    return half;
}

// "hero.png" gives "hero.levels.png"; a name without that exact ending is kept whole, so
// "hero.jpg" gives "hero.jpg.levels.png".
std::string levelsFileOf(const std::string& pictureFile) {
    const std::string extension = ".png";
    const bool png = pictureFile.ends_with(extension);
    return (png ? pictureFile.substr(0, pictureFile.size() - extension.size()) : pictureFile) + ".levels.png";
}

Texels stackedLevels(const Texels& premultiplied) {
    std::vector<Texels> levels;
    const Texels* above = &premultiplied;
    while (std::ssize(levels) < kSmallerLevels && (above->width > 1 || above->height > 1)) {
        levels.push_back(halved(above->bytes, above->width, above->height));
        // Set anew after each push, because a growing vector moves its levels.
        above = &levels.back();
    }
    // The first level is the widest, so it sets the width and narrower rows end in zeros. An 8 x 6
    // picture has levels of 4 x 3 and 2 x 1, stacked as 4 x 4. A 1 x 1 picture has none and yields
    // a single zero texel.
    Texels stack{levels.empty() ? 1 : levels.front().width, 0, {}};
    for (const Texels& level : levels) stack.height += level.height;
    stack.bytes.resize(static_cast<std::size_t>(stack.width) * std::max(stack.height, 1) * bytesPerTexel);
    std::size_t row = 0;
    for (const Texels& level : levels) {
        for (int y = 0; y < level.height; ++y, ++row) {
            const std::size_t length = static_cast<std::size_t>(level.width) * bytesPerTexel;
            std::copy_n(level.bytes.data() + y * length, length,
                        stack.bytes.data() + row * static_cast<std::size_t>(stack.width) * bytesPerTexel);
        }
    }
    stack.height = std::max(stack.height, 1);
    return stack;
}

std::vector<Texels> unstackLevels(const Texels& stack, int width, int height) {
    std::vector<Texels> levels;
    int row = 0;
    while (std::ssize(levels) < kSmallerLevels && (width > 1 || height > 1)) {
        width = halvedSide(width);
        height = halvedSide(height);
        // Checked before copying, so that no row is read from outside the stack. A stack larger
        // than needed passes.
        if (width > stack.width || row + height > stack.height) return {};
        Texels& level = levels.emplace_back(Texels{width, height, {}});
        const std::size_t length = static_cast<std::size_t>(width) * bytesPerTexel;
        level.bytes.resize(length * height);
        for (int y = 0; y < height; ++y, ++row) {
            std::copy_n(stack.bytes.data() + static_cast<std::size_t>(row) * stack.width * bytesPerTexel, length,
                        level.bytes.data() + y * length);
        }
    }
    return levels;
}

} // namespace grelo
