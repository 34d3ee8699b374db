#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bake/files.h"
#include "bake/report.h"

namespace grelo::bake {

/// A file that belongs in the content folder, and how to make it.
struct Output {
    std::string path;
    /// Changes whenever the bytes would.
    Hash hash = 0;
    /// The source line to blame.
    std::string place;
    std::function<std::string()> make;

    static Output ofBytes(std::string path, std::string bytes);
};

/// The bake's output. It remembers what each file was made from, and rewrites only those that changed.
class ContentFolder {
public:
    ContentFolder(fs::path folder, Hash version, Report& report);

    const fs::path& path() const { return folder_; }
    void write(const std::vector<Output>& outputs);
    /// Deletes the files of earlier runs that this one did not name. Returns how many files this run wrote.
    std::size_t finish();

private:
    fs::path folder_;
    Hash version_;
    Report& report_;
    std::map<std::string, Hash> before_, now_;
    std::size_t written_ = 0;
};

} // namespace grelo::bake
