#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/net/download/cache_layout.h"

namespace grelo {

/// The items that a screen is about to draw and whose files are not in the cache.
class MissingResources {
public:
    // Which files of an item are meant.
    static constexpr int smallPicture = 1;
    static constexpr int mainFile = 2;
    static constexpr int bothFiles = smallPicture | mainFile;

    /// Notes those of the `files` that are missing. The first note of an item stands.
    void check(DataKind kind, int id, FileCategory category, TextureSizeKind size, int subId, int files);
    void clear() { kinds_.clear(); }
    bool empty() const { return kinds_.empty(); }

    /// The field "item" of the command that asks for their packages.
    std::string toJson() const;

private:
    struct OfKind {
        DataKind kind;
        std::map<int, int> filesById;
    };

    std::vector<OfKind> kinds_;
};

} // namespace grelo
