#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/net/download/cache_layout.h"

namespace grelo {

class Fields;
class Json;

/// A package on the resource server.
struct DlTargetInfo {
    DataKind kind = DataKind::Init;
    int id = -1;
    /// Below the kind's folder, with its ".zip".
    std::string path;
    std::uint64_t size = 0;
    /// The two tracks of revisions: the optional packages and the required ones. -1 when it is not on that track.
    int sum_revision = -1;
    int req_revision = -1;
    int ver = 0;

    /// Nothing for an entry that is incomplete, of an unknown kind, or whose path could lead out of its folder.
    static std::optional<DlTargetInfo> fromReply(const Json& entry);
};

enum class DataUnit { B, KB, MB, GB };

/// The packages to download, in the server's order.
struct DlInfo {
    std::uint64_t ttl_size = 0;
    std::vector<DlTargetInfo> download_list;

    /// The total size rounded up, such as "35MB".
    std::string getDataSize(DataUnit unit) const;
};

/// The revisions whose packages are all on the device, as the file "data_revision" keeps them.
struct DlRevisionInfoContainer {
    static constexpr const char* xmlName = "DlRevisionInfoContainer";

    int sum_revision = -1;
    int req_revision = -1;

    /// Takes on the revisions that are complete once `done` is unpacked; `next` is null after the last package.
    void advance(const DlTargetInfo& done, const DlTargetInfo* next);

    void describe(Fields& f);
    bool operator==(const DlRevisionInfoContainer&) const = default;
};

} // namespace grelo
