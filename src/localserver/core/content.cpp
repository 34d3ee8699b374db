/*
 * Serves parsed JSON from below one folder, with `load` reading each file once and keeping it in a
 * map whose entries never move, so references handed out stay good as more files load. Row lookups
 * go through `search`, and `change` edits the kept copy, which later reads then see.
 */
#include "localserver/core/content.h"

#include <fmt/format.h>

#include <algorithm>

#include "localserver/core/files.h"
#include "localserver/core/refusal.h"

namespace grelo::server {
namespace {

constexpr const char* kFontCoverage = "fonts/coverage.json";

std::string masterPath(const std::string& category) {
    return fmt::format("master/{}.json", category);
}

} // namespace

Content::Content(std::filesystem::path folder) : folder_(std::move(folder)) {}

const Json& Content::file(const std::string& path) {
    return load(path);
}

const Json& Content::rows(const std::string& category) {
    return load(masterPath(category));
}

const Json& Content::find(const std::string& category, int id) {
    const Json* row = search(category, id);
    return row ? *row : null_;
}

// Adds `key` where the row lacks it. Changing "id" itself could break the order that `search`
// relies on.
void Content::change(const std::string& category, int id, const std::string& key, const Json& value) {
    Json* row = search(category, id);
    if (!row) refuseMalformed("id");
    (*row)[key] = value;
}

std::span<const CodeRange> Content::drawnCharacters() {
    if (drawn_) return *drawn_;
    std::vector<CodeRange> ranges;
    for (const Json& pair : load(kFontCoverage)) {
        const auto code = [&](std::size_t i) -> char32_t {
            const Json& number = pair.is_array() && pair.size() == 2 ? pair[i] : Json();
            // A pair of the wrong shape arrives here as null and fails with negatives and
            // fractions.
            if (!number.is_number_unsigned() || number > 0x10FFFF) {
                throw MissingContent(fmt::format("{} is damaged.", (folder_ / kFontCoverage).string()));
            }
            return static_cast<char32_t>(number.get<std::uint32_t>());
        };
        ranges.push_back({code(0), code(1)});
        // Ranges must ascend without sharing a code: after 65 to 90, one from 90 is refused, one
        // from 91 passes.
        if (ranges.back().last < ranges.back().first ||
            (ranges.size() > 1 && ranges.back().first <= ranges.end()[-2].last)) {
            throw MissingContent(fmt::format("{} is out of order.", (folder_ / kFontCoverage).string()));
        }
    }
    // Kept only once every pair has passed.
    return *(drawn_ = std::move(ranges));
}

Json& Content::load(const std::string& path) {
    if (const auto loaded = files_.find(path); loaded != files_.end()) return loaded->second;
    Json parsed = Json::parse(readBelow(folder_, path).value_or(""), nullptr, false);
    if (parsed.is_discarded()) {
        throw MissingContent(fmt::format("{} is missing or damaged.", (folder_ / path).string()));
    }
    return files_[path] = std::move(parsed);
}

// Needs rows ascending by "id": among 2, 5 and 9, a search for 6 stops at 9 and gives null.
Json* Content::search(const std::string& category, int id) {
    auto& sorted = load(masterPath(category)).get_ref<Json::array_t&>();
    const auto idOf = [](const Json& row) { return row.at("id").get<int>(); };
    const auto row = std::ranges::lower_bound(sorted, id, {}, idOf);
    return row != sorted.end() && idOf(*row) == id ? &*row : nullptr;
}

} // namespace grelo::server
