/*
 * Does the file work behind `FileControler` and turns faults into a bool. What a caller gets
 * depends on `isRequired`: without it, some failures are logged or passed over and still return
 * true, so true does not prove that a record was written or read.
 */
#include "game/core/file_controler.h"

#include <unistd.h>

#include <cerrno>

#include "engine/base/fault.h"
#include "engine/base/log.h"
#include "engine/io/files.h"
#include "engine/io/folders.h"

namespace grelo::detail {
namespace {

std::filesystem::path pathOf(std::string_view fileName) {
    return folders().data() / fileName;
}

/// Tells a place that will not take the file from a write that went wrong.
bool refusesFile(const std::filesystem::path& file) {
    if (access(file.parent_path().c_str(), W_OK) != 0) return true;
    // The order matters: `errno` is only meaningful after the second call has failed. A file that
    // merely does not exist yet gives ENOENT and is not a refusal.
    return access(file.c_str(), F_OK) != 0 && errno == ENAMETOOLONG;
}

} // namespace

bool saveRecordFile(std::string_view fileName, std::string_view document, bool isRequired) {
    if (!isSafeRelativePath(fileName)) return false;
    const std::filesystem::path file = pathOf(fileName);
    try {
        writeFile(file, document);
        return true;
    } catch (const Fault& fault) {
        log::warn("{} was not saved: {}", fileName, fault.what());
        return !isRequired && refusesFile(file);
    }
}

bool loadRecordFile(std::string_view fileName, const std::function<void(std::string_view)>& parse, bool isRequired) {
    if (!isSafeRelativePath(fileName)) return false;
    const std::filesystem::path file = pathOf(fileName);
    // A missing file is false even when it is not required, so callers can tell a first start.
    if (std::error_code ignored; !is_regular_file(file, ignored)) return false;

    const std::optional<std::string> document = tryReadFile(file);
    // An unreadable file is excused only if its permissions forbid reading; any other read error
    // is a failure.
    if (!document) return !isRequired && access(file.c_str(), R_OK) != 0;
    try {
        parse(*document);
        return true;
    } catch (const Fault& fault) {
        log::warn("{} is damaged: {}", fileName, fault.what());
        return !isRequired;
    }
}

} // namespace grelo::detail
