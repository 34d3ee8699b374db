#pragma once

#include <vector>

#include "bake/animation_source.h"
#include "bake/picture.h"
#include "bake/sound.h"

namespace grelo::bake {

/// Everything that the sources describe. No two things of a kind share a path.
struct Assets {
    std::vector<Picture> pictures;
    std::vector<Animation> animations;
    std::vector<Sound> sounds;

    static Assets read(const fs::path& folder, Report& report);
};

} // namespace grelo::bake
