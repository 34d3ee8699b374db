/*
 * Turns the server's reply into packages and tracks which revisions are fully on the device.
 * fromReply filters and normalises one entry at a time. advance then compares each finished
 * package with the one after it, which relies on the list keeping the server's order.
 */
#include "game/net/download/download_list.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "engine/base/fault.h"
#include "engine/io/fields.h"
#include "engine/io/files.h"

namespace grelo {
namespace {

/// The kind that decides a package's folder.
std::optional<DataKind> packageKind(DataKind listed) {
    // Item-like kinds share the Item folder, so they collapse into one. A kind not named here,
    // such as Algt or Transition, makes fromReply drop the entry.
    switch (listed) {
    case DataKind::Init:
    case DataKind::Crop:
    case DataKind::Object:
    case DataKind::Avatar:
    case DataKind::Interior: return listed;
    case DataKind::Item:
    case DataKind::Money:
    case DataKind::Gold:
    case DataKind::GachaTicket:
    case DataKind::ItemSet:
    case DataKind::Gold_Chip: return DataKind::Item;
    default: return std::nullopt;
    }
}

/// The path is joined both to a folder and to an address.
bool isSafePackagePath(std::string_view path) {
    // In an address, "?" or "#" would end the path and begin a query or fragment, so the file
    // requested would differ from the file stored.
    return isSafeRelativePath(path) && path.find("..") == path.npos && path.find_first_of("?#") == path.npos;
}

/// Whether the list moves past `done`'s revision on one track: to a higher one, or over to the other track.
bool completesRevision(int done, int stored, int next, int nextOnOtherTrack) {
    // With 6 stored and 7 done, a next package also at 7 leaves the revision open, while one at 8
    // completes it. A next package on the other track completes it too, provided this one has a
    // revision here.
    return (done < next && done > stored) || (nextOnOtherTrack >= 0 && done >= 0);
}

} // namespace

std::optional<DlTargetInfo> DlTargetInfo::fromReply(const Json& entry) {
    for (const char* key : {"item_id", "item_kind", "ver", "path", "size"}) {
        // The two revision fields are not required: a missing one becomes -1, meaning the package
        // is not on that track.
        if (!entry[key]) return std::nullopt;
    }
    const std::optional<DataKind> kind = packageKind(entry["item_kind"].asEnum<DataKind>());
    const std::string path = entry["path"].asText();
    if (!kind || !isSafePackagePath(path)) return std::nullopt;

    // Read as signed so that a negative size is caught before the cast would turn it into a huge
    // one.
    const std::int64_t size = entry["size"].asInt64();
    require(size >= 0, "a package has a negative size");
    return DlTargetInfo{.kind = *kind,
                        .id = entry["item_id"].asInt(),
                        .path = path + ".zip",
                        .size = static_cast<std::uint64_t>(size),
                        .sum_revision = entry["sum_revision"].asInt(-1),
                        .req_revision = entry["req_revision"].asInt(-1),
                        .ver = entry["ver"].asInt()};
}

std::string DlInfo::getDataSize(DataUnit unit) const {
    static constexpr std::array names{"B", "KB", "MB", "GB"};
    const auto power = static_cast<std::size_t>(unit);
    const std::uint64_t bytes = std::uint64_t{1} << (10 * power);
    // Each unit is 1024 times the one before. 36,000,000 bytes are 34 whole MB and a remainder,
    // which gives "35MB"; an exact multiple is not raised.
    return fmt::format("{}{}", ttl_size / bytes + (ttl_size % bytes != 0 ? 1 : 0), names[power]);
}

void DlRevisionInfoContainer::advance(const DlTargetInfo& done, const DlTargetInfo* next) {
    // After the last package no later one can belong to the same revision, so being on the track
    // is enough to complete it.
    const bool required =
        next ? completesRevision(done.req_revision, req_revision, next->req_revision, next->sum_revision)
             : done.req_revision >= 0;
    const bool optional =
        next ? completesRevision(done.sum_revision, sum_revision, next->sum_revision, next->req_revision)
             : done.sum_revision >= 0;
    if (required) req_revision = done.req_revision;
    if (optional) sum_revision = done.sum_revision;
}

void DlRevisionInfoContainer::describe(Fields& f) {
    f("sum_revision", sum_revision)("req_revision", req_revision);
}

} // namespace grelo
