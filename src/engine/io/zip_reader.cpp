/*
 * Lists a zip file's entries when it is opened and unpacks them one at a time on request. The
 * constructor holds the declared sizes against the limits before anything is unpacked, and read
 * then holds the data to the declared size, so the limits also bound what read allocates.
 */
#include "engine/io/zip_reader.h"

#include <fmt/format.h>
#include <zip.h>

#include "engine/base/fault.h"

namespace grelo {

ZipReader::ZipReader(const std::filesystem::path& file, ZipLimits limits)
    : archive_(zip_open(file.c_str(), ZIP_RDONLY, nullptr), zip_discard) {
    if (!archive_) throw Fault(fmt::format("{} is not a readable zip file", file.string()));
    const auto count = static_cast<std::uint64_t>(zip_get_num_entries(archive_.get(), 0));
    if (count > limits.entries) throw Fault(fmt::format("{} has too many entries", file.string()));

    std::uint64_t total = 0;
    for (std::uint64_t index = 0; index < count; ++index) {
        zip_stat_t status;
        if (zip_stat_index(archive_.get(), index, 0, &status) != 0) {
            throw Fault(fmt::format("{} has an unreadable entry", file.string()));
        }
        total += status.size;
        // A value equal to its limit passes: by default 16 entries of 64 MiB just fit, and one
        // more byte throws.
        if (status.size > limits.entryBytes || total > limits.totalBytes) {
            throw Fault(fmt::format("{} is too large to unpack", file.string()));
        }
        // The archive's own index is kept because read opens by it, so an entry belongs to the
        // reader that listed it.
        entries_.push_back({index, status.name, status.size});
    }
}

std::string ZipReader::read(const Entry& entry) const {
    const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(archive_.get(), entry.index, 0),
                                                                  zip_fclose);
    std::string bytes(entry.size, '\0');
    // The checksum is only tested by a read at the end, which also shows an entry that lied about its size.
    char surplus = 0;
    // The order matters: a null file must not reach zip_fread.
    if (!file || zip_fread(file.get(), bytes.data(), bytes.size()) != static_cast<zip_int64_t>(bytes.size()) ||
        zip_fread(file.get(), &surplus, 1) != 0) {
        throw Fault(fmt::format("the zip entry {} is damaged", entry.name));
    }
    return bytes;
}

} // namespace grelo
