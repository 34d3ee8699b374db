#pragma once

#include <array>
#include <optional>
#include <string>

#include "game/data/master/master_categories.h"

namespace grelo {

class Fields;

/// The version of one category.
struct MVersion {
    int id = 0;
    std::string name;
    int version = 0;

    void describe(Fields& f);
};

/// The versions of all categories, as the server reports them and as the file "MasterVer" keeps them.
class MasterVersions {
public:
    static constexpr const char* xmlName = "MasterVersions";

    /// A category that `rows` leaves out gets version 0.
    static MasterVersions fromReply(const Json& rows);

    /// The one version that stands for all of them in every command.
    int dataVersion() const;
    bool isBehind(const MasterVersions& server, const MasterCategory& category) const;

    void describe(Fields& f);

private:
    std::array<std::optional<MVersion>, MDATA_ADD_MAX_NUM> byId_;
};

/// How the server cuts a large category into parts.
struct SplitData {
    /// The category's mask bit.
    int id = 0;
    int collmnSum = 0;
    int limit = 0;

    int parts() const { return collmnSum > 0 && limit > 0 ? (collmnSum - 1) / limit + 1 : 0; }
};

} // namespace grelo
