#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace grelo {

/// Whether a write waits for the disk. What can be fetched again need not.
enum class Flush { Now, Later };

/// The whole file; throws Fault when it cannot be read or is unreasonably large.
std::string readFile(const std::filesystem::path& file);
std::optional<std::string> tryReadFile(const std::filesystem::path& file);

/// Replaces the file in one step, so that a kill leaves either the old contents or the new. Missing folders are made.
/// Throws Fault.
void writeFile(const std::filesystem::path& file, std::string_view bytes, Flush flush = Flush::Now);

/// Makes the folder if need be and closes it to everyone but its owner. Throws Fault unless it is then writable.
void makePrivateFolder(const std::filesystem::path& folder);

/// Whether a path from outside stays below the folder it is joined to: not empty, not absolute, and without ".."
/// parts, backslashes or control characters.
bool isSafeRelativePath(std::string_view path);

/// A new empty folder that is removed, with its contents, when this object goes.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace grelo
