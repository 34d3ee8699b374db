#pragma once

#include <climits>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "localserver/core/json.h"

namespace grelo::server {

using Fields = std::map<std::string, std::string>;

/// The fields of a request. Every accessor refuses the request when its field is missing or malformed.
///
/// A field is read as JSON only within bounds: one too long, nested too deeply or holding more values than any command
/// uses is refused when it is asked for. Those that could hold many values are parsed when the form is made, before the
/// world is locked, in time that grows with their length.
class Form {
public:
    /// The most values, rows or ids that one field may hold: more than the largest farm's cells or the gift box.
    static constexpr std::size_t kMostValues = 4096;
    /// The longest field of JSON, some ten times what the largest list of items needs.
    static constexpr std::size_t kLongestJson = 64 * 1024;

    Form();
    explicit Form(Fields fields);

    bool has(const std::string& key) const { return parts_->fields.contains(key); }
    const std::string& text(const std::string& key) const;
    /// Read in a width that cannot overflow, and refused outside `min` and `max`.
    int integer(const std::string& key, int min = INT_MIN, int max = INT_MAX) const;
    /// `fallback` when the field is absent.
    int integerOr(const std::string& key, int fallback) const;
    /// The position of the field's text among `options`.
    int choice(const std::string& key, std::initializer_list<std::string_view> options) const;
    /// The pieces of a text between commas, at most `kMostValues`; an empty text is an empty list.
    std::vector<std::string> list(const std::string& key) const;
    /// "3,4,10", each id at most once and from `min` to `max`; an empty text is an empty list.
    std::vector<int> ids(const std::string& key, int min = INT_MIN, int max = INT_MAX) const;
    /// "[[15,7,0],[16,7,1]]" with `width` integers a row; an absent field is an empty table.
    std::vector<std::vector<int>> table(const std::string& key, std::size_t width) const;
    Json json(const std::string& key) const;
    /// A number inside a JSON field, refused as `key` when it is not an integer from `min` to `max`.
    static int number(const Json& value, const std::string& key, int min = INT_MIN, int max = INT_MAX);
    /// `fallback` when the field is absent or no JSON that `json` would take.
    Json jsonOr(const std::string& key, Json fallback) const;
    /// The bytes that the JSON parser read for this thread's forms since it last asked.
    static std::int64_t takeParsedBytes();

private:
    struct Parsed {
        Json value;
        /// Why the field was turned down; empty when `value` holds it.
        std::string fault;
    };
    struct Parts {
        Fields fields;
        std::map<std::string, Parsed, std::less<>> json;
    };

    /// The one place where a field meets the JSON parser, so that no shape of field reaches it unbounded.
    static Parsed read(const std::string& text);
    Parsed parsed(const std::string& key) const;

    /// Shared, so that a command's call copies none of a large form while the world is locked.
    std::shared_ptr<const Parts> parts_;
};

/// The pieces of `text` between separators; none for an empty text.
std::vector<std::string> split(std::string_view text, char separator);

} // namespace grelo::server
