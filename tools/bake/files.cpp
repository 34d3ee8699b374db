/*
 * Reads, writes and lists files for the bake, throwing an Error when one cannot be read or
 * written.
 */
#include "bake/files.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "bake/report.h"

namespace grelo::bake {

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in || !fs::is_regular_file(file)) throw Error("cannot read {}", file.string());
    std::string bytes(fs::file_size(file), '\0');
    in.read(bytes.data(), std::ssize(bytes));
    return bytes;
}

void writeFile(const fs::path& file, std::string_view bytes) {
    fs::create_directories(fs::absolute(file).parent_path());
    // The thread's id keeps parallel writers off each other's partial file, and sharing the
    // target's folder lets the rename replace it in one step.
    const fs::path partial = fmt::format("{}.{}.partial", file.string(), gettid());
    std::ofstream out(partial, std::ios::binary);
    out.write(bytes.data(), std::ssize(bytes));
    // Closing flushes the last bytes, so a full disk shows up in the check below, before the old
    // file is replaced.
    out.close();
    if (!out) throw Error("cannot write {}", file.string());
    fs::rename(partial, file);
}

std::vector<fs::path> filesBelow(const fs::path& folder, std::string_view extension) {
    std::vector<fs::path> files;
    // A missing folder counts as an empty one.
    if (!fs::is_directory(folder)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && (extension.empty() || entry.path().extension() == extension)) {
            files.push_back(entry.path());
        }
    }
    // Directory iteration promises no order.
    std::ranges::sort(files);
    return files;
}

} // namespace grelo::bake
