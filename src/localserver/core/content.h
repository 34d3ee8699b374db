#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/io/strings.h"
#include "localserver/core/json.h"

namespace grelo::server {

/// A file of the content is missing or damaged: the server is not whole, whatever its world holds.
struct MissingContent : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// The baked content: master data, constants and the other files that the server reads. Files are parsed on first use.
class Content {
public:
    explicit Content(std::filesystem::path folder);

    const std::filesystem::path& folder() const { return folder_; }
    /// A JSON file below the folder, such as "server/neighbours.json".
    const Json& file(const std::string& path);

    /// The rows of a master category, named by its reply key ("crop", "support_item").
    const Json& rows(const std::string& category);
    /// The row with this "id", or null. Read it with `at()` or `value()`.
    const Json& find(const std::string& category, int id);
    /// Changes a row in memory only, to let a test publish new data.
    void change(const std::string& category, int id, const std::string& key, const Json& value);

    /// The characters that the game's fonts draw, as the bake read them from the fonts.
    std::span<const CodeRange> drawnCharacters();

    const Json& constants() { return file("master/const.json"); }
    /// Changes a constant in memory only, as `change` does a row.
    void changeConstant(const std::string& name, const Json& value) { load("master/const.json")[name] = value; }
    int constant(const char* name) { return constants().at(name); }
    float rate(const char* name) { return constants().at(name); }

private:
    Json& load(const std::string& path);
    Json* search(const std::string& category, int id);

    std::filesystem::path folder_;
    std::map<std::string, Json> files_;
    std::optional<std::vector<CodeRange>> drawn_;
    const Json null_;
};

} // namespace grelo::server
