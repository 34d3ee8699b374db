#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace grelo {

/// A picture in memory: four bytes a pixel (red, green, blue, straight alpha), top row first.
struct Image {
    static constexpr int bytesPerPixel = 4;
    /// Larger pictures are refused before anything is allocated for them.
    static constexpr int maxSide = 4096;

    Image() = default;
    /// Transparent black.
    Image(int width, int height);

    /// The four bytes of a pixel; throws Fault outside the picture.
    std::uint8_t* pixel(int x, int y);
    const std::uint8_t* pixel(int x, int y) const;

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

enum class PngAlpha { Keep, Drop };

/// Nothing for data that is not a PNG file, is damaged or is too large.
std::optional<Image> decodePng(std::string_view bytes);
std::string encodePng(const Image& image, PngAlpha alpha = PngAlpha::Keep);

} // namespace grelo
