/*
 * Opens a zip package, writes its entries out one by one over several frames, and deletes the
 * package at the end. A package that cannot be opened or an entry that cannot be written is logged
 * and turns the result false. The remaining entries still get their turn.
 */
#include "game/core/packages.h"

#include <algorithm>

#include "engine/base/fault.h"
#include "engine/base/log.h"
#include "engine/io/files.h"
#include "engine/io/zip_reader.h"
#include "game/core/files.h"

namespace grelo::CommonFunc {
namespace {

constexpr int entriesPerFrame = 5;
constexpr int backgroundEntriesPerFrame = 1;

std::optional<ZipReader> openPackage(const std::string& zipFile) {
    try {
        return ZipReader(zipFile);
    } catch (const Fault& fault) {
        log::warn("{}", fault.what());
        return std::nullopt;
    }
}

bool unpackEntry(const ZipReader& package, const ZipReader::Entry& entry, const std::filesystem::path& folder) {
    if (!isSafeRelativePath(entry.name)) {
        log::warn("passing over a zip entry that leads outside {}", folder.string());
        return true;
    }
    try {
        if (entry.isFolder()) {
            std::filesystem::create_directories(folder / entry.name);
        } else {
            writeFile(folder / entry.name, package.read(entry), Flush::Later);
        }
        return true;
    } catch (const std::runtime_error& error) {
        log::warn("{}", error.what());
        return false;
    }
}

} // namespace

// The strings are taken by value because the coroutine uses them after its first wait, when the
// caller's own may be gone.
TaskOf<bool> openZipFile(std::string zipFile, std::string extDir, Callback<int> onProgress, bool isBackground) {
    const std::optional<ZipReader> package = openPackage(zipFile);
    bool complete = package.has_value();
    if (package) {
        const int period = isBackground ? backgroundEntriesPerFrame : entriesPerFrame;
        const auto fileNum = std::ranges::count(package->entries(), false, &ZipReader::Entry::isFolder);
        int filesDone = 0;
        for (const ZipReader::Entry& entry : package->entries()) {
            // The &= still calls unpackEntry after a failure, where a short-circuiting && would
            // skip the later entries.
            complete &= unpackEntry(*package, entry, extDir);
            // fileNum cannot be 0 here, since this entry is itself a file. Three files report 33,
            // 66 and 100.
            if (!entry.isFolder()) onProgress(static_cast<int>(++filesDone * 100 / fileNum));
            if ((entry.index + 1) % period == 0) co_await nextFrame();
        }
    }
    // Reached after failures too, so another attempt needs a new copy of the package.
    fileDelete(zipFile, true);
    co_return complete;
}

} // namespace grelo::CommonFunc
