#pragma once

#include <string>

namespace grelo {

class Fields;

/// The version of the game constants in force; -1 until the server has sent some.
struct ConstVersion {
    static constexpr const char* xmlName = "ConstVersion";

    int constVer = -1;

    void describe(Fields& f);
};

struct AppRevision {
    int rev = -1;
    int revDl = -1;
    std::string lastDlPath;
};

} // namespace grelo
