#pragma once

#include <vector>

#include "bake/cache.h"
#include "bake/content_folder.h"
#include "bake/picture.h"

namespace grelo::bake {

/// Packs the built-in pictures into pages, each manifest's apart, and lists them in the picture index.
/// The outputs refer to the arguments.
std::vector<Output> packPages(const std::vector<Picture>& pictures, const Cache& cache);

} // namespace grelo::bake
