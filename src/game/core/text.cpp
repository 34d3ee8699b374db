#include "game/core/text.h"

#include <charconv>

#include <fmt/format.h>

namespace grelo::T {
namespace {

/// The argument named by the place that `pattern` starts with, and the length of that place; null for anything else.
std::pair<const Argument*, std::size_t> readPlace(std::string_view pattern, std::initializer_list<Argument> arguments) {
    const std::size_t close = pattern.front() == '{' ? pattern.find('}') : std::string_view::npos;
    if (close == std::string_view::npos) return {};
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(&pattern[1], &pattern[close], index);
    if (error != std::errc{} || end != &pattern[close] || index >= arguments.size()) return {};
    return {arguments.begin() + index, close + 1};
}

} // namespace

Argument::Argument(float value) : text(fmt::to_string(value)) {}

Argument::Argument(double value) : text(fmt::to_string(value)) {}

std::string fillPlaces(std::string_view pattern, std::initializer_list<Argument> arguments) {
    std::string text;
    while (!pattern.empty()) {
        if (const auto [argument, length] = readPlace(pattern, arguments); argument) {
            text += argument->text;
            pattern.remove_prefix(length);
        } else {
            text += pattern.front();
            pattern.remove_prefix(pattern.starts_with("{{") || pattern.starts_with("}}") ? 2 : 1);
        }
    }
    return text;
}

} // namespace grelo::T
