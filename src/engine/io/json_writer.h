/*
 * Builds JSON text through chained calls that return the same writer; it keeps no record of
 * nesting, so callers must pair each begin with its end and put a key before each object member.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace grelo {

/// Writes compact JSON in the order of the calls:
///     JsonWriter().beginObject().key("ids").beginArray().value(1).value(2).endArray().endObject().text()
class JsonWriter {
public:
    JsonWriter& beginObject() { return open("{"); }
    JsonWriter& endObject() { return close('}'); }
    JsonWriter& beginArray() { return open("["); }
    JsonWriter& endArray() { return close(']'); }
    JsonWriter& key(std::string_view name);

    JsonWriter& value(std::string_view text);
    // Without this overload a string literal would pick value(bool), since pointer to bool is a
    // built-in conversion and string_view is not.
    JsonWriter& value(const char* text) { return value(std::string_view(text)); }
    JsonWriter& value(bool flag) { return raw(flag ? "true" : "false"); }
    JsonWriter& value(int number) { return raw(std::to_string(number)); }
    JsonWriter& value(std::int64_t number) { return raw(std::to_string(number)); }
    /// Adds a value that is JSON already.
    JsonWriter& raw(std::string_view json);

    const std::string& text() const { return text_; }

private:
    JsonWriter& open(std::string_view bracket);
    JsonWriter& close(char bracket);

    std::string text_;
    bool needsComma_ = false;
};

} // namespace grelo
