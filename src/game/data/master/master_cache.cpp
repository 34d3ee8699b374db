/*
 * Maps master categories to XML files in one folder and reads, writes, checks and deletes them.
 * Avatar items lie in parts numbered from 0 without gaps, and the end of the series is found by
 * probing for the next file, so writing must leave no old part behind the new ones.
 */
#include "game/data/master/master_cache.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/io/files.h"

namespace grelo {
namespace {

bool isFile(const std::filesystem::path& path) {
    std::error_code error;
    return is_regular_file(path, error);
}

// False also means that there was nothing to delete, which ends the clean-up loop in `writeParts`.
bool removeFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::remove(path, error);
}

} // namespace

void MasterCache::File::readInto(MasterLists& data) const {
    list->appendXml(data, readFile(path));
}

// Parts 0, 1 and 3 on disk count as two, since the listing stops at the gap; three expected parts
// then fail. The check of each path is still needed, as `filesOf` names a first part or a plain
// file without looking.
bool MasterCache::holds(const MasterCategory& category, int avatarParts) const {
    const std::vector<File> files = filesOf(category);
    if (category.bit == MDATA_ADD_AVA && std::ssize(files) < avatarParts) return false;
    return std::ranges::all_of(files, isFile, &File::path);
}

std::vector<MasterCache::File> MasterCache::filesOf(const MasterCategory& category) const {
    std::vector<File> files;
    for (const auto& list : category.lists) {
        if (category.bit != MDATA_ADD_AVA) {
            files.push_back({list.get(), folder_ / list->file});
            continue;
        }
        // The number of files so far serves as the next part number, which works because the
        // avatar category has a single list.
        do {
            files.push_back({list.get(), partPath(*list, files.size())});
        } while (isFile(partPath(*list, files.size())));
    }
    return files;
}

void MasterCache::write(const MasterCategory& category, const MasterLists& data, std::size_t avatarsPerFile) const {
    for (const auto& list : category.lists) {
        if (category.bit == MDATA_ADD_AVA) {
            writeParts(*list, data, avatarsPerFile > 0 ? avatarsPerFile : list->size(data));
        } else {
            writeFile(folder_ / list->file, list->toXml(data), Flush::Later);
        }
    }
}

// 250 records at 100 per file give parts 0 to 2; deletion then runs from part 3 to the first
// missing one, or a longer earlier series would be read along with the new. An empty list still
// writes part 0.
void MasterCache::writeParts(const MasterList& list, const MasterLists& data, std::size_t perFile) const {
    std::size_t part = 0;
    do {
        writeFile(partPath(list, part), list.toXml(data, part * perFile, perFile), Flush::Later);
    } while (++part * perFile < list.size(data));
    while (removeFile(partPath(list, part))) ++part;
}

void MasterCache::remove(const MasterCategory& category) const {
    for (const File& file : filesOf(category)) removeFile(file.path);
}

std::filesystem::path MasterCache::partPath(const MasterList& list, std::size_t part) const {
    return folder_ / fmt::format("{}_{}", list.file, part);
}

} // namespace grelo
