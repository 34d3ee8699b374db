/*
 * Writes a zip archive through libzip from pairs of name and content.
 */
#include "support/zip_files.h"

#include <zip.h>

#include "engine/base/fault.h"

namespace grelo {

void writeZip(const std::filesystem::path& file, const std::vector<std::pair<std::string, std::string>>& entries) {
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    require(archive, "cannot make a zip file");
    for (const auto& [name, bytes] : entries) {
        // The last 0 leaves the bytes with the caller. They are read only in zip_close, so the
        // entries must live until then, and a failed write shows up there.
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        const zip_int64_t index = zip_file_add(archive, name.c_str(), source, 0);
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    require(zip_close(archive) == 0, "cannot write a zip file");
}

} // namespace grelo
