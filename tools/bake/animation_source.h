#pragma once

#include <functional>
#include <vector>

#include "bake/picture.h"
#include "bake/report.h"
#include "engine/anim/animation_data.h"

namespace grelo::bake {

/// An animation whose pictures are known but not yet drawn.
struct Animation {
    Target target;
    anim::AnimationData data;
    /// The picture of each material.
    std::vector<Picture> pictures;

    /// The resource path of the copy inside the game; empty when there is none.
    std::string builtInPath() const;
};

/// Finds a picture of the manifests by path or bare name; null when there is none.
using PictureFinder = std::function<const Picture*(const std::string&)>;

std::vector<Animation> readAnimations(const fs::path& file, ArtFolder& art, const PictureFinder& findPicture,
                                      Report& report);

} // namespace grelo::bake
