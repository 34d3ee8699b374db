#include "localserver/core/form.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "localserver/core/refusal.h"

namespace grelo::server {
namespace {

constexpr int kDeepestJson = 8;

int parseInteger(std::string_view text, const std::string& key) {
    int number = 0;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, number);
    if (error != std::errc() || end != last) refuseMalformed(key);
    return number;
}

} // namespace

const std::string& Form::text(const std::string& key) const {
    const auto field = fields_.find(key);
    if (field == fields_.end()) refuseMalformed(key);
    return field->second;
}

int Form::integer(const std::string& key, int min, int max) const {
    const int number = parseInteger(text(key), key);
    if (number < min || number > max) refuseMalformed(key);
    return number;
}

int Form::integerOr(const std::string& key, int fallback) const {
    return has(key) ? integer(key) : fallback;
}

int Form::choice(const std::string& key, std::initializer_list<std::string_view> options) const {
    const auto* chosen = std::ranges::find(options, text(key));
    if (chosen == options.end()) refuseMalformed(key);
    return static_cast<int>(chosen - options.begin());
}

std::vector<int> Form::ids(const std::string& key) const {
    std::vector<int> ids;
    std::set<int> seen;
    for (const std::string& piece : split(text(key), ',')) {
        ids.push_back(parseInteger(piece, key));
        if (!seen.insert(ids.back()).second) refuseMalformed(key);
    }
    return ids;
}

std::vector<std::vector<int>> Form::table(const std::string& key, std::size_t width) const {
    std::vector<std::vector<int>> table;
    if (!has(key)) return table;
    const Json rows = json(key);
    if (!rows.is_array()) refuseMalformed(key);
    for (const Json& row : rows) {
        if (!row.is_array() || row.size() != width) refuseMalformed(key);
        auto& numbers = table.emplace_back();
        for (const Json& value : row) numbers.push_back(parseInteger(value.dump(), key));
    }
    return table;
}

Json Form::json(const std::string& key) const {
    const auto limitDepth = [&](int depth, Json::parse_event_t, Json&) {
        if (depth > kDeepestJson) refuseMalformed(key);
        return true;
    };
    Json value = Json::parse(text(key), limitDepth, false);
    if (value.is_discarded()) refuseMalformed(key);
    return value;
}

std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    for (std::size_t start = 0; !text.empty() && start <= text.size();) {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

} // namespace grelo::server
