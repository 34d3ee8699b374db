#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace grelo {

/// A value for a place in a message.
struct TextArgument {
    TextArgument(std::integral auto number) : value(static_cast<std::int64_t>(number)) {}
    TextArgument(float number) : value(number) {}
    TextArgument(double number) : value(number) {}
    TextArgument(const char* text) : value(std::string(text)) {}
    TextArgument(std::string_view text) : value(std::string(text)) {}
    TextArgument(std::string text) : value(std::move(text)) {}

    std::variant<std::int64_t, float, double, std::string> value;
};

/// Fills the places "{0}", "{1}" ... of a pattern; "{{" and "}}" are braces. A number takes its shortest form (1.5, 2)
/// unless the place names one: "{0:F1}" decimals, "{0:N0}" or "{0:#,0}" thousands separators, "{0:D2}" or "{0:00}"
/// leading zeros. A place without an argument stays as written and is logged as a fault.
std::string formatPlaces(std::string_view pattern, std::span<const TextArgument> arguments);

template <class... Arguments>
std::string formatText(std::string_view pattern, const Arguments&... arguments) {
    const std::initializer_list<TextArgument> list{TextArgument(arguments)...};
    return formatPlaces(pattern, {list.begin(), list.size()});
}

/// 1234567 as "1,234,567".
std::string withThousands(std::int64_t number);

} // namespace grelo
