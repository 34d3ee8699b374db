#pragma once

#include <cstdint>
#include <string_view>

namespace grelo::bake {

struct Colour {
    double r = 0, g = 0, b = 0, a = 1;

    static constexpr Colour rgb(std::uint32_t hex) {
        return {(hex >> 16 & 0xFF) / 255.0, (hex >> 8 & 0xFF) / 255.0, (hex & 0xFF) / 255.0, 1};
    }
    /// A palette name, #rgb, #rrggbb or #rrggbbaa.
    static Colour parse(std::string_view text);

    Colour mix(Colour other, double amount) const;
    constexpr Colour withAlpha(double alpha) const { return {r, g, b, alpha}; }
    /// Toward warm light.
    Colour lighter(double amount) const;
    /// Deeper and richer rather than greyer, as a painter would shade it.
    Colour darker(double amount) const;
    /// The soft dark line that goes round this colour.
    Colour outline() const;
    double brightness() const { return 0.3 * r + 0.59 * g + 0.11 * b; }
};

namespace palette {
inline constexpr Colour kCream = Colour::rgb(0xFFF9E8);
inline constexpr Colour kSand = Colour::rgb(0xF3DFB2);
inline constexpr Colour kWood = Colour::rgb(0xB9824A);
inline constexpr Colour kBrown = Colour::rgb(0x6B4423);
inline constexpr Colour kLeaf = Colour::rgb(0x7CC24B);
inline constexpr Colour kCoral = Colour::rgb(0xF2785C);
inline constexpr Colour kSky = Colour::rgb(0x8FD3F4);
inline constexpr Colour kRose = Colour::rgb(0xF78FB3);
inline constexpr Colour kGold = Colour::rgb(0xFFC83D);
inline constexpr Colour kOrange = Colour::rgb(0xFBA23C);
inline constexpr Colour kRed = Colour::rgb(0xE8504A);
inline constexpr Colour kWhite = Colour::rgb(0xFFFFFF);
} // namespace palette

} // namespace grelo::bake
