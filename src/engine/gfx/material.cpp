#include "engine/gfx/material.h"

#include <string>

#include "engine/base/fault.h"

namespace grelo {

Shader shaderNamed(std::string_view name) {
    // Tiling, mirroring and text colours belong to the components here, so several names share a shader.
    if (name == "Sprites/Default" || name == "Transparent/Diffuse" || name == "Custom/Text Shader Z") {
        return Shader::Default;
    }
    if (name == "Sprites/HSV" || name == "Sprites/HSVInvert") return Shader::HSV;
    if (name == "Custom/BetaMask") return Shader::BetaMask;
    throw Fault("no shader " + std::string(name));
}

} // namespace grelo
