/*
 * Collects, grouped by kind, the items whose files the cache lacks, and writes that collection as
 * nested JSON. A check strips the files found on disk from the caller's bit mask and records the
 * bits that are left; the kinds are then written in the order of their first note and the ids in
 * ascending order.
 */
#include "game/net/download/missing_resources.h"

#include <algorithm>
#include <filesystem>

#include "engine/io/json_writer.h"

namespace grelo {
namespace {

/// A look at the cache also makes the folder it looks in, so that the kind's folders are there for its packages.
bool checkAssetExists(FileCategory category, DataKind kind, const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(getLocalResoucePath(category, kind), error);
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

void MissingResources::check(DataKind kind, int id, FileCategory category, TextureSizeKind size, int subId, int files) {
    if ((files & mainFile) && checkAssetExists(category, kind, getFilePath(category, size, kind, id, subId))) {
        files &= ~mainFile;
    }
    if ((files & smallPicture) &&
        checkAssetExists(FileCategory::Small, kind,
                         getFilePath(FileCategory::Small, TextureSizeKind::S, kind, id, subId))) {
        files &= ~smallPicture;
    }
    // With bothFiles (3) and only the small picture on disk, 3 & ~1 leaves 2 to be noted. At 0
    // nothing is added, so empty() stays true while no file is missing.
    if (files == 0) return;

    auto ofKind = std::ranges::find(kinds_, kind, &OfKind::kind);
    if (ofKind == kinds_.end()) ofKind = kinds_.insert(ofKind, {kind, {}});
    ofKind->filesById.try_emplace(id, files);
}

std::string MissingResources::toJson() const {
    JsonWriter json;
    json.beginObject();
    for (const auto& [kind, filesById] : kinds_) {
        json.key(enumName(kind)).beginObject();
        for (const auto& [id, files] : filesById) {
            json.key(std::to_string(id)).beginObject();
            json.key("k").value(static_cast<int>(kind)).key("i").value(id).key("t").value(files).endObject();
        }
        json.endObject();
    }
    return json.endObject().text();
}

} // namespace grelo
