#pragma once

#include <cstdint>
#include <string_view>

#include "engine/base/math.h"

namespace grelo {

enum class Shader : std::uint8_t {
    Default,  ///< picture times colour
    HSV,      ///< the same after `hue`, `saturation` and `value`
    BetaMask, ///< the picture's silhouette in `maskColor`
};

enum class Filter : std::uint8_t { Bilinear, Point };
enum class Blend : std::uint8_t { Alpha, Additive };

/// The shader behind a name such as "Sprites/HSV". An unknown name is a fault.
Shader shaderNamed(std::string_view name);

/// How a sprite's pixels are computed. A plain value: changing one sprite's material touches no other.
struct Material {
    Shader shader = Shader::Default;
    Filter filter = Filter::Bilinear;
    Blend blend = Blend::Alpha;
    float hue = 0; ///< shift in degrees
    float saturation = 1;
    float value = 1;
    Color maskColor{1, 1, 1, 1};

    static Material hsv(float hue, float saturation, float value) {
        return {.shader = Shader::HSV, .hue = hue, .saturation = saturation, .value = value};
    }
};

} // namespace grelo
