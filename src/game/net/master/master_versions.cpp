/*
 * Keeps one version for each master data category in an array indexed by the position of the
 * category's mask bit, so that the server's versions and the cached ones can be compared entry by
 * entry.
 */
#include "game/net/master/master_versions.h"

#include <algorithm>
#include <bit>

#include "engine/base/fault.h"
#include "engine/io/fields.h"

namespace grelo {
namespace {

// Exactly one bit must be set: 8 gives index 3, while 0 would give an index past the end of the
// array.
std::size_t idOf(const MasterCategory& category) {
    return static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(category.bit)));
}

} // namespace

void MVersion::describe(Fields& f) {
    f.required("id", id)("name", name).required("version", version);
}

MasterVersions MasterVersions::fromReply(const Json& rows) {
    require(rows.isArray(), "the reply lists no versions");
    MasterVersions versions;
    std::ranges::fill(versions.byId_, MVersion{});
    for (const Json& row : rows) {
        const int id = row["id"].asInt();
        // The id in a row is already the array index, not a mask. A row whose id has no place in
        // the array is skipped.
        if (hasIndex(versions.byId_, id)) at(versions.byId_, id) = fromJson<MVersion>(row);
    }
    return versions;
}

int MasterVersions::dataVersion() const {
    int highest = -1;
    for (const MasterCategory& category : masterCategories()) {
        const std::optional<MVersion>& entry = byId_[idOf(category)];
        if (entry && category.bit != MDATA_ADD_FARMHOUSE) highest = std::max(highest, entry->version);
    }
    return highest;
}

bool MasterVersions::isBehind(const MasterVersions& server, const MasterCategory& category) const {
    const std::optional<MVersion>& own = byId_[idOf(category)];
    const std::optional<MVersion>& newest = server.byId_[idOf(category)];
    // With no version of its own a category counts as behind, whatever the server says. With both
    // present, 3 against 4 is behind, and 4 against 4 is not.
    return !own || (newest && own->version < newest->version);
}

void MasterVersions::describe(Fields& f) {
    for (const MasterCategory& category : masterCategories()) f(category.versionField, byId_[idOf(category)]);
}

} // namespace grelo
