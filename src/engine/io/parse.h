#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace grelo {

/// Decimal integers: blanks around and one leading sign are allowed; fractions and overflow are not.
std::optional<int> parseInt(std::string_view text);
std::optional<std::int64_t> parseInt64(std::string_view text);
/// A finite number written with a point, whatever the system's locale.
std::optional<float> parseFloat(std::string_view text);
/// "true" or "false" in any letter case. 1 and 0 are not truth values.
std::optional<bool> parseBool(std::string_view text);

/// The same, throwing Fault for a text that does not read.
int toInt(std::string_view text);
std::int64_t toInt64(std::string_view text);
float toFloat(std::string_view text);
bool toBool(std::string_view text);

} // namespace grelo
