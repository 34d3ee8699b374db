#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct zip;

namespace grelo {

/// Bounds on what a package may unpack to.
struct ZipLimits {
    std::uint64_t entries = 100'000;
    std::uint64_t entryBytes = 64 << 20;
    std::uint64_t totalBytes = 1 << 30;
};

/// Reads a zip file entry by entry.
class ZipReader {
public:
    struct Entry {
        std::uint64_t index = 0;
        /// As the package gives it: check it with isSafeRelativePath before using it as a path.
        std::string name;
        std::uint64_t size = 0;

        bool isFolder() const { return name.ends_with('/'); }
    };

    /// Throws Fault when the file is not a zip file or exceeds the limits.
    explicit ZipReader(const std::filesystem::path& file, ZipLimits limits = {});

    const std::vector<Entry>& entries() const { return entries_; }
    /// Throws Fault when the entry is damaged or not of its declared size.
    std::string read(const Entry& entry) const;

private:
    std::unique_ptr<zip, void (*)(zip*)> archive_;
    std::vector<Entry> entries_;
};

} // namespace grelo
