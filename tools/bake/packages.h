#pragma once

#include <vector>

#include "bake/content_folder.h"

namespace grelo::bake {

/// A file of the download cache.
struct Download {
    /// Its path is relative to the cache.
    Output file;
    std::string package;
};

/// Writes the files loose below download/, zipped below packages/, and the index of the zips.
void writePackages(const std::vector<Download>& downloads, ContentFolder& content);

} // namespace grelo::bake
