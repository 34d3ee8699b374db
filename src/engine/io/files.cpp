/*
 * Reads and replaces whole files and prepares folders, on POSIX calls and std::filesystem.
 * Failures are thrown as Fault with the path in the message, except in tryReadFile, which returns
 * nothing, and in clean-up, which ignores them.
 */
#include "engine/io/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <fmt/format.h>
#include <unistd.h>

#include "engine/base/fault.h"
#include "engine/io/strings.h"

namespace grelo {
namespace {

namespace fs = std::filesystem;

// 512 << 20 is 536,870,912 bytes, or 512 MiB.
constexpr std::uintmax_t maxFileSize = 512 << 20;

// One call may take only part of the bytes: if 4 of 10 are written, the loop goes on with the
// other 6. A call interrupted by a signal is repeated.
bool writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR) return false;
        if (written > 0) bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

std::string readFile(const fs::path& file) {
    std::optional<std::string> bytes = tryReadFile(file);
    if (!bytes) throw Fault(fmt::format("cannot read {}", file.string()));
    return std::move(*bytes);
}

std::optional<std::string> tryReadFile(const fs::path& file) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    if (error || size > maxFileSize) return std::nullopt;
    std::string bytes(size, '\0');
    std::ifstream stream(file, std::ios::binary);
    // A file that shrank after its size was taken fails here instead of giving a tail of zero
    // bytes.
    if (!stream.read(bytes.data(), static_cast<std::streamsize>(size))) return std::nullopt;
    return bytes;
}

void writeFile(const fs::path& file, std::string_view bytes, Flush flush) {
    std::error_code ignored;
    fs::create_directories(file.parent_path(), ignored);
    // The temporary file lies beside the target because rename replaces a file in one step only
    // within one file system.
    std::string temporary = file.string() + ".XXXXXX";
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0) throw Fault(fmt::format("cannot write {}: {}", file.string(), std::strerror(errno)));

    // The data must reach the disk before the rename, or a power cut could leave the new name on
    // incomplete contents.
    const bool written = writeAll(descriptor, bytes) && (flush == Flush::Later || ::fdatasync(descriptor) == 0);
    const bool closed = ::close(descriptor) == 0;
    if (written && closed && ::rename(temporary.c_str(), file.c_str()) == 0) return;
    // Saved first, since removing the file may change errno.
    const int reason = errno;
    fs::remove(temporary, ignored);
    throw Fault(fmt::format("cannot write {}: {}", file.string(), std::strerror(reason)));
}

void makePrivateFolder(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    // Sets exactly the owner's rights, dropping those of group and others.
    if (!error) fs::permissions(folder, fs::perms::owner_all, error);
    if (!error && ::access(folder.c_str(), W_OK) != 0) error.assign(errno, std::generic_category());
    if (error) throw Fault(fmt::format("cannot write to the folder {}: {}", folder.string(), error.message()));
}

bool isSafeRelativePath(std::string_view path) {
    // Bytes are compared unsigned, so those of UTF-8 letters, from 0x80 up, do not count as
    // control characters.
    const auto isForbidden = [](unsigned char byte) { return byte < ' ' || byte == '\x7f' || byte == '\\'; };
    if (path.empty() || path.starts_with('/') || std::ranges::any_of(path, isForbidden)) return false;
    // Whole parts are compared: "a/../b" is refused, "a..b/c" is not.
    return std::ranges::count(split(path, '/'), "..") == 0;
}

TemporaryFolder::TemporaryFolder() {
    std::string pattern = fs::temp_directory_path() / "grelo-XXXXXX";
    if (!::mkdtemp(pattern.data())) throw Fault(fmt::format("cannot make {}: {}", pattern, std::strerror(errno)));
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

} // namespace grelo
