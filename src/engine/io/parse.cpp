/*
 * Reads numbers and truth values from text, strictly: the whole trimmed text must be the value.
 * parseNumber serves both integer widths and float. The parse functions return an empty optional
 * on failure; the throwing ones call them and let orFault turn that into a Fault with the start of
 * the text and the expected kind.
 */
#include "engine/io/parse.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "engine/base/fault.h"
#include "engine/io/strings.h"

namespace grelo {
namespace {

constexpr int maxQuotedLength = 40;

template <class Number>
std::optional<Number> parseNumber(std::string_view text) {
    text = trim(text);
    // from_chars takes a minus but no plus, so one plus is removed; "+-5" keeps its plus and is
    // refused.
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12px" stops before the end and "2147483648" overflows an int; both are refused.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

template <class Value>
Value orFault(std::optional<Value> value, std::string_view text, std::string_view kind) {
    if (!value) throw Fault(fmt::format("\"{}\" is not {}", utf16Left(text, maxQuotedLength), kind));
    return *value;
}

} // namespace

std::optional<int> parseInt(std::string_view text) {
    return parseNumber<int>(text);
}

std::optional<std::int64_t> parseInt64(std::string_view text) {
    return parseNumber<std::int64_t>(text);
}

std::optional<float> parseFloat(std::string_view text) {
    const auto value = parseNumber<float>(text);
    // from_chars also reads "inf" and "nan".
    return value && std::isfinite(*value) ? value : std::nullopt;
}

std::optional<bool> parseBool(std::string_view text) {
    const std::string word = asciiLower(trim(text));
    if (word == "true") return true;
    if (word == "false") return false;
    return std::nullopt;
}

int toInt(std::string_view text) {
    return orFault(parseInt(text), text, "a 32-bit integer");
}
std::int64_t toInt64(std::string_view text) {
    return orFault(parseInt64(text), text, "a 64-bit integer");
}
float toFloat(std::string_view text) {
    return orFault(parseFloat(text), text, "a number");
}
bool toBool(std::string_view text) {
    return orFault(parseBool(text), text, "a truth value");
}

} // namespace grelo
