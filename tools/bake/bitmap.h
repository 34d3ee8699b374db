/*
 * Holds an image in memory as one row-by-row array, with conversion from and to PNG.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace grelo::bake {

// Four bytes in RGBA order, which the PNG codec reads and writes directly; the default is fully
// transparent.
struct Pixel {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

/// Straight-alpha pixels, top row first.
struct Bitmap {
    int width = 0, height = 0;
    std::vector<Pixel> pixels;

    Bitmap(int columns, int rows) : width(columns), height(rows), pixels(static_cast<std::size_t>(columns) * rows) {}
    static Bitmap fromPng(std::string_view png);
    std::string toPng() const;

    Pixel& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    const Pixel& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

} // namespace grelo::bake
