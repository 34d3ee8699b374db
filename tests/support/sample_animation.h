#pragma once

#include "engine/anim/animations.h"

namespace grelo {

/// The package of an animation without pictures, whose clips are ten frames long.
inline std::string samplePackage(std::string name, std::size_t clips = 1) {
    return anim::encode({.name = std::move(name), .clips = std::vector(clips, anim::Clip{.frameCount = 10})});
}

inline AnimationRef sampleAnimation(std::string name, std::size_t clips = 1) {
    return AnimationTemplate::fromBundle(samplePackage(std::move(name), clips));
}

} // namespace grelo
