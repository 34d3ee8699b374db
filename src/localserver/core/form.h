#pragma once

#include <climits>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "localserver/core/json.h"

namespace grelo::server {

using Fields = std::map<std::string, std::string>;

/// The fields of a request. Every accessor refuses the request when its field is missing or malformed.
class Form {
public:
    Form() = default;
    explicit Form(Fields fields) : fields_(std::move(fields)) {}

    bool has(const std::string& key) const { return fields_.contains(key); }
    const std::string& text(const std::string& key) const;
    int integer(const std::string& key, int min = INT_MIN, int max = INT_MAX) const;
    /// `fallback` when the field is absent.
    int integerOr(const std::string& key, int fallback) const;
    /// The position of the field's text among `options`.
    int choice(const std::string& key, std::initializer_list<std::string_view> options) const;
    /// "3,4,10", each id at most once; an empty text is an empty list.
    std::vector<int> ids(const std::string& key) const;
    /// "[[15,7,0],[16,7,1]]" with `width` integers a row; an absent field is an empty table.
    std::vector<std::vector<int>> table(const std::string& key, std::size_t width) const;
    Json json(const std::string& key) const;

private:
    Fields fields_;
};

/// The pieces of `text` between separators; none for an empty text.
std::vector<std::string> split(std::string_view text, char separator);

} // namespace grelo::server
