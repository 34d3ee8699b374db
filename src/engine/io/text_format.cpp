/*
 * Fills the numbered places of a pattern in one pass from left to right. formatPlaces hands what
 * stands between two braces to fillPlace, which splits it at the first colon into an index and a
 * style and picks the argument. For a number the style becomes a NumberStyle, by which
 * arrangeDigits pads and groups the digits. Filled-in text is not scanned again, so braces inside
 * an argument stay as they are.
 */
#include "engine/io/text_format.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/base/fault.h"
#include "engine/io/parse.h"

namespace grelo {
namespace {

constexpr int maxDigits = 20;

/// How a place wants its number written.
struct NumberStyle {
    int decimals = 0;
    int minDigits = 1;
    bool grouped = false;
};

// Needs a style that is not empty, which styled makes sure of. Without a readable count, F and N
// give 2 decimals. Other styles are read as a picture: "#,00.0" asks for at least two whole
// digits, grouping and one decimal.
NumberStyle parseStyle(std::string_view style) {
    const int count = std::clamp(parseInt(style.substr(1)).value_or(2), 0, maxDigits);
    switch (style.front()) {
    case 'F': return {.decimals = count};
    case 'N': return {.decimals = count, .grouped = true};
    case 'D': return {.minDigits = style.size() > 1 ? count : 1};
    default: break;
    }
    const std::string_view whole = style.substr(0, style.find('.'));
    return {.decimals = static_cast<int>(std::ranges::count(style.substr(whole.size()), '0')),
            .minDigits = static_cast<int>(std::ranges::count(whole, '0')),
            .grouped = whole.find(',') != std::string_view::npos};
}

/// Pads and groups the whole part of a decimal number.
std::string arrangeDigits(std::string number, NumberStyle style) {
    const int start = number.starts_with('-') ? 1 : 0;
    int end = static_cast<int>(std::min(number.find('.'), number.size()));
    // Zeros go in behind the sign and before the commas, so they are grouped too.
    for (; end - start < style.minDigits; ++end) number.insert(start, 1, '0');
    // Working from the right leaves the places still to come unmoved: "-1234567" gets commas at 5
    // and then 2.
    for (int at = end - 3; style.grouped && at > start; at -= 3) number.insert(at, 1, ',');
    return number;
}

std::string styled(const std::string& text, std::string_view) {
    return text;
}

template <class Number>
std::string styled(Number number, std::string_view styleText) {
    if (styleText.empty()) return fmt::to_string(number);
    const NumberStyle style = parseStyle(styleText);
    // Goes around double, which cannot hold every integer beyond 2^53.
    if (std::integral<Number> && style.decimals == 0) return arrangeDigits(fmt::to_string(number), style);
    // Halves round away from zero, as players expect; fmt alone would round them to even.
    const double scale = std::pow(10.0, style.decimals);
    // 0.125 with two decimals becomes 12.5, then 13, then 0.13.
    const double rounded = std::round(static_cast<double>(number) * scale) / scale;
    return arrangeDigits(fmt::format("{:.{}f}", rounded, style.decimals), style);
}

/// `place` is what stands between the braces.
std::optional<std::string> fillPlace(std::string_view place, std::span<const TextArgument> arguments) {
    const std::size_t colon = place.find(':');
    const std::optional<int> index = parseInt(place.substr(0, colon));
    if (!index || *index < 0 || *index >= std::ssize(arguments)) return std::nullopt;
    const std::string_view style = colon == std::string_view::npos ? "" : place.substr(colon + 1);
    return std::visit([style](const auto& value) { return styled(value, style); }, arguments[*index].value);
}

} // namespace

std::string formatPlaces(std::string_view pattern, std::span<const TextArgument> arguments) {
    std::string result;
    for (std::string_view rest = pattern; !rest.empty();) {
        std::size_t used = 1;
        // Tested before places, so "{{0}}" gives "{0}" and takes no argument.
        if (rest.starts_with("{{") || rest.starts_with("}}")) {
            result += rest.front();
            used = 2;
        } else if (rest.front() != '{' || rest.find('}') == std::string_view::npos) {
            result += rest.front();
        } else {
            used = rest.find('}') + 1;
            const std::optional<std::string> filled = fillPlace(rest.substr(1, used - 2), arguments);
            if (!filled) reportFault(fmt::format("no argument for {} in \"{}\"", rest.substr(0, used), pattern));
            result += filled.value_or(std::string(rest.substr(0, used)));
        }
        rest.remove_prefix(used);
    }
    return result;
}

std::string withThousands(std::int64_t number) {
    return arrangeDigits(fmt::to_string(number), {.grouped = true});
}

} // namespace grelo
