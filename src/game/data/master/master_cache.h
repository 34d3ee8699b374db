#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "game/data/master/master_categories.h"

namespace grelo {

/// The master data as XML files in a folder: one for each list, and a numbered series for the avatar items, which are
/// too many to read in one frame.
class MasterCache {
public:
    struct File {
        const MasterList* list;
        std::filesystem::path path;

        /// Appends the file's records. Throws Fault.
        void readInto(MasterLists& data) const;
    };

    explicit MasterCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

    /// Whether every file of the category is there, given the number of parts in which the server sends avatar items.
    bool holds(const MasterCategory& category, int avatarParts) const;
    /// The files to read, in order.
    std::vector<File> filesOf(const MasterCategory& category) const;
    /// Replaces the category's files. With `avatarsPerFile` 0 all avatar items go into one. Throws Fault.
    void write(const MasterCategory& category, const MasterLists& data, std::size_t avatarsPerFile) const;
    void remove(const MasterCategory& category) const;

private:
    std::filesystem::path partPath(const MasterList& list, std::size_t part) const;
    void writeParts(const MasterList& list, const MasterLists& data, std::size_t perFile) const;

    std::filesystem::path folder_;
};

} // namespace grelo
