/*
 * Appends to one string, where needsComma_ tells whether the next item follows a finished one;
 * commas are written in raw() alone, so keys, values and opening brackets all go through it.
 */
#include "engine/io/json_writer.h"

#include <nlohmann/json.hpp>

namespace grelo {

JsonWriter& JsonWriter::key(std::string_view name) {
    value(name);
    text_ += ':';
    needsComma_ = false;
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view text) {
    constexpr int compact = -1;
    // Invalid UTF-8 becomes U+FFFD instead of making dump throw.
    return raw(nlohmann::json(text).dump(compact, ' ', false, nlohmann::json::error_handler_t::replace));
}

JsonWriter& JsonWriter::raw(std::string_view json) {
    if (needsComma_) text_ += ',';
    text_ += json;
    needsComma_ = true;
    return *this;
}

JsonWriter& JsonWriter::open(std::string_view bracket) {
    raw(bracket);
    needsComma_ = false;
    return *this;
}

JsonWriter& JsonWriter::close(char bracket) {
    text_ += bracket;
    needsComma_ = true;
    return *this;
}

} // namespace grelo
