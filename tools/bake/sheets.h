#pragma once

#include <string>
#include <vector>

#include "bake/assets.h"
#include "bake/cache.h"

namespace grelo::bake {

/// What a contact sheet shows. The patterns are shell wildcards for a path, its last part or a source file's name.
struct SheetRequest {
    std::vector<std::string> pictures;
    std::vector<std::string> animations;
    double zoom = 1;
};

Bitmap drawSheet(const Assets& assets, const Cache& cache, const SheetRequest& request);

} // namespace grelo::bake
