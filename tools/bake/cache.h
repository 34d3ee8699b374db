#pragma once

#include <functional>
#include <string>

#include "bake/files.h"
#include "bake/picture.h"
#include "bake/report.h"

namespace grelo::bake {

/// Keeps what is slow to make under the hash of what it was made from. Several bakes may share the folder.
class Cache {
public:
    /// `version` identifies the bake program, since another one may draw differently.
    Cache(const fs::path& folder, Hash version) : folder_(folder / fmt::format("{:016x}", version)) {}

    bool has(Hash hash) const { return fs::exists(fileOf(hash)); }
    std::string get(Hash hash, const std::function<std::string()>& make) const;
    std::string png(const Picture& picture) const;

private:
    fs::path fileOf(Hash hash) const { return folder_ / fmt::format("{:016x}", hash); }

    fs::path folder_;
};

} // namespace grelo::bake
