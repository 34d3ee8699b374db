/*
 * Turns a colour name or hex digits into a Colour, and derives new shades from an existing one.
 * The shades come down to mix(): lighter() and darker() choose a target to move toward, and
 * outline() blends the result of darker() with an ink. Both darker() and outline() pick their tint
 * by coolness().
 */
#include "bake/colour.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

#include "bake/report.h"

namespace grelo::bake {

namespace {

using namespace palette;

constexpr std::pair<std::string_view, Colour> kNamed[] = {
    {"cream", kCream},
    {"sand", kSand},
    {"wood", kWood},
    {"brown", kBrown},
    {"leaf", kLeaf},
    {"coral", kCoral},
    {"sky", kSky},
    {"rose", kRose},
    {"gold", kGold},
    {"orange", kOrange},
    {"red", kRed},
    {"white", kWhite},
    {"blue", Colour::rgb(0x55A8E6)},
    {"teal", Colour::rgb(0x4CC2B0)},
    {"plum", Colour::rgb(0xAE86DB)},
    {"clear", kWhite.withAlpha(0)},
};

// 0 while blue does not exceed red, 1 once it leads by a quarter: red 0.5 and blue 0.6 give 0.4.
double coolness(Colour colour) {
    return std::clamp((colour.b - colour.r) * 4, 0.0, 1.0);
}

} // namespace

Colour Colour::parse(std::string_view text) {
    for (const auto& [name, colour] : kNamed) {
        if (name == text) return colour;
    }
    std::string digits(text.starts_with('#') ? text.substr(1) : "");
    // #fa0 becomes ffaa00, and then ffaa00ff.
    if (digits.size() == 3) digits = {digits[0], digits[0], digits[1], digits[1], digits[2], digits[2]};
    if (digits.size() == 6) digits += "ff";
    std::uint32_t value = 0;
    const char* end = digits.data() + digits.size();
    // from_chars stops at the first character that is not a hex digit, short of `end`.
    if (digits.size() != 8 || std::from_chars(digits.data(), end, value, 16).ptr != end) {
        throw Error("'{}' is not a colour", text);
    }
    return rgb(value >> 8).withAlpha((value & 0xFF) / 255.0);
}

Colour Colour::mix(Colour other, double amount) const {
    return {std::lerp(r, other.r, amount), std::lerp(g, other.g, amount), std::lerp(b, other.b, amount), a};
}

Colour Colour::lighter(double amount) const {
    return mix(rgb(0xFFFDEE), amount);
}

Colour Colour::darker(double amount) const {
    // Warm colours sink toward brown and cool ones toward navy; the other way round they would turn grey.
    const Colour shade = rgb(0xA88A75).mix(rgb(0x7391BD), coolness(*this));
    // Squaring takes a larger share from weak channels than from strong ones: 0.9 becomes 0.81,
    // but 0.3 becomes 0.09.
    return mix({r * r * shade.r, g * g * shade.g, b * b * shade.b, a}, amount);
}

Colour Colour::outline() const {
    const Colour ink = rgb(0x63401F).mix(rgb(0x27486B), coolness(*this));
    // The ink's share runs from 0.3 for black to 0.7 for white.
    return darker(1).mix(ink, 0.3 + 0.4 * brightness() * brightness()).withAlpha(1);
}

} // namespace grelo::bake
