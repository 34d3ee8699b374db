/*
 * Turns a request's text fields into checked values; one that does not fit throws a `Refusal`,
 * save in `jsonOr`, which gives its fallback. The constructor sends fields with brackets through
 * `read`, which checks their shape before the parser sees them, and keeps each result, faults
 * included. `json`, `jsonOr` and `table` take that result through `parsed`, or have the field read
 * on the spot. Plain numbers go from `text` or `list` to `parseInteger`, numbers inside JSON to
 * `number`.
 */
#include "localserver/core/form.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <set>
#include <utility>

#include "localserver/core/refusal.h"

namespace grelo::server {
namespace {

constexpr int kDeepestJson = 8;

// One count a thread, so it needs no lock, but only the thread that read a form can take its
// bytes.
thread_local std::int64_t parsedBytes = 0;

/// Read wider than any rule's numbers, so that no text of digits wraps round to one that passes the bounds.
int parseInteger(std::string_view text, const std::string& key, int min = INT_MIN, int max = INT_MAX) {
    std::int64_t number = 0;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, number);
    // The whole text must be the number: "12a" stops short of `last`, and an empty piece, "+5" or
    // " 5" gives an error.
    if (error != std::errc() || end != last || number < min || number > max) refuseMalformed(key);
    return static_cast<int>(number);
}

/// Why the text cannot be taken as JSON of the form's bounds, found in one pass over every byte the parser would read,
/// whatever stands first (the parser skips a byte-order mark and blanks): its own depth check costs time that grows
/// with the square of the objects.
std::string faultOfShape(std::string_view text) {
    if (text.size() > Form::kLongestJson) return "too long";
    int depth = 0;
    // Counts the text itself, then one for each opening bracket and comma: "[[1,2],[3]]" comes to
    // 6, the outer list, two rows and three numbers. An empty list counts one too many, never too
    // few.
    std::size_t values = 1;
    bool quoted = false;
    bool escaped = false;
    for (const char c : text) {
        // Brackets and commas inside a string are no structure. A backslash hides the byte after
        // it, so an escaped quote does not end the string.
        if (quoted) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                quoted = false;
            }
            continue;
        }
        switch (c) {
        case '"': quoted = true; break;
        case '[':
        case '{':
            if (++depth > kDeepestJson) return "nested too deeply";
            ++values;
            break;
        case ']':
        case '}': --depth; break;
        case ',': ++values; break;
        default: break;
        }
        if (values > Form::kMostValues) return "holding too many values";
    }
    return {};
}

} // namespace

Form::Form() : parts_(std::make_shared<const Parts>()) {}

Form::Parsed Form::read(const std::string& text) {
    Parsed parsed{.fault = faultOfShape(text)};
    if (!parsed.fault.empty()) return parsed;
    // Counted before parsing, so text that proves not to be JSON counts too, while text turned
    // down for its shape does not.
    parsedBytes += static_cast<std::int64_t>(text.size());
    parsed.value = Json::parse(text, nullptr, false);
    if (parsed.value.is_discarded()) parsed.fault = "not JSON";
    return parsed;
}

Form::Form(Fields fields) {
    Parts parts{.fields = std::move(fields)};
    // Only a field with a bracket can nest or hold many values; any other is one value, read when it is asked for.
    for (const auto& [key, text] : parts.fields) {
        // A fault is kept here rather than thrown, so a bad field that no command asks for does
        // not refuse the request.
        if (text.find_first_of("[{") != text.npos) parts.json.emplace(key, read(text));
    }
    parts_ = std::make_shared<const Parts>(std::move(parts));
}

const std::string& Form::text(const std::string& key) const {
    const auto field = parts_->fields.find(key);
    if (field == parts_->fields.end()) refuseMalformed(key);
    return field->second;
}

int Form::integer(const std::string& key, int min, int max) const {
    return parseInteger(text(key), key, min, max);
}

int Form::number(const Json& value, const std::string& key, int min, int max) {
    // The parser's own conversion to int would cut a wider number down to its low bits.
    if (!value.is_number_integer()) refuseMalformed(key);
    // The parser keeps a number without a minus sign as unsigned; compared as such,
    // 18446744073709551615 is too large instead of turning into -1.
    if (value.is_number_unsigned() ? value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::max(max, 0))
                                   : value.get<std::int64_t>() < min || value.get<std::int64_t>() > max) {
        refuseMalformed(key);
    }
    const auto number = static_cast<int>(value.get<std::int64_t>());
    // The unsigned case above tests only the upper bound: with a `min` of 1, a 0 comes this far
    // and is refused here.
    if (number < min) refuseMalformed(key);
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

std::vector<std::string> Form::list(const std::string& key) const {
    const std::string& listed = text(key);
    // One comma fewer than pieces: 4095 commas make 4096 pieces and pass, 4096 are refused before
    // anything is split.
    if (static_cast<std::size_t>(std::ranges::count(listed, ',')) >= kMostValues) {
        throw Refusal{kBadRequest, {{"error", key + " holding too many values"}}};
    }
    return split(listed, ',');
}

std::vector<int> Form::ids(const std::string& key, int min, int max) const {
    std::vector<int> ids;
    std::set<int> seen;
    for (const std::string& piece : list(key)) {
        ids.push_back(parseInteger(piece, key, min, max));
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
        for (const Json& value : row) numbers.push_back(number(value, key));
    }
    return table;
}

Form::Parsed Form::parsed(const std::string& key) const {
    const auto found = parts_->json.find(key);
    // Either way the caller gets a copy of its own, so `json` and `jsonOr` may move the value out
    // while the shared parts stay whole.
    return found != parts_->json.end() ? found->second : read(text(key));
}

Json Form::json(const std::string& key) const {
    Parsed found = parsed(key);
    if (!found.fault.empty()) throw Refusal{kBadRequest, {{"error", key + " " + found.fault}}};
    return std::move(found.value);
}

Json Form::jsonOr(const std::string& key, Json fallback) const {
    if (!has(key)) return fallback;
    Parsed found = parsed(key);
    return found.fault.empty() ? std::move(found.value) : std::move(fallback);
}

std::int64_t Form::takeParsedBytes() {
    return std::exchange(parsedBytes, 0);
}

std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    // `start` may equal the size, so a separator at the end gives a last empty piece: "a,b,"
    // starts at 0, 2 and 4 and yields "a", "b" and "".
    for (std::size_t start = 0; !text.empty() && start <= text.size();) {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

} // namespace grelo::server
