/*
 * Writes the input to a package file that each call overwrites, opens it as a zip and checks the
 * entries' names and sizes.
 */
#include "engine/io/files.h"
#include "engine/io/zip_reader.h"
#include "harness.h"

void grelo::fuzz::feed(std::string_view input) {
    static const TemporaryFolder folder;
    const std::filesystem::path file = folder.path() / "package.zip";
    writeFile(file, input, Flush::Later);

    std::optional<ZipReader> package;
    if (!attempt([&] { package.emplace(file); })) return;
    for (const ZipReader::Entry& entry : package->entries()) {
        const std::string target = (folder.path() / entry.name).lexically_normal();
        // Nothing is extracted here: the joined path is only compared, and a name that
        // isSafeRelativePath refuses passes whatever its target.
        require(!isSafeRelativePath(entry.name) || target.starts_with(folder.path().string()), "an entry gets out");
        std::string bytes;
        if (attempt([&] { bytes = package->read(entry); })) require(bytes.size() == entry.size, "a wrong size passes");
    }
}
