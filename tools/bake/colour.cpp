#include "bake/colour.h"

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

} // namespace

Colour Colour::parse(std::string_view text) {
    for (const auto& [name, colour] : kNamed) {
        if (name == text) return colour;
    }
    std::string digits(text.starts_with('#') ? text.substr(1) : "");
    if (digits.size() == 3) digits = {digits[0], digits[0], digits[1], digits[1], digits[2], digits[2]};
    if (digits.size() == 6) digits += "ff";
    std::uint32_t value = 0;
    const char* end = digits.data() + digits.size();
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
    const Colour deep{r * r * 0.66, g * g * 0.54, b * b * 0.46, a};
    return mix(deep, amount);
}

Colour Colour::outline() const {
    return darker(1).mix(rgb(0x5A3418), 0.3 + 0.4 * brightness() * brightness()).withAlpha(1);
}

} // namespace grelo::bake
