#pragma once

#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>

/// Translated texts. Keys stand as whole literals in the code, so that a test can check them against the catalogue.
namespace grelo::T {

/// Loads the catalogue. The first look-up does so by itself.
void LoadLocale();

/// The text of a message key; the key itself when the catalogue lacks it.
std::string _(std::string_view key);

/// The value of one "{0}" place: a text or a number.
struct Argument {
    Argument(std::string_view value) : text(value) {}
    Argument(std::integral auto value) : text(std::to_string(value)) {}
    Argument(float value);
    Argument(double value);

    std::string text;
};

/// Fills "{0}", "{1}" and so on; "{{" and "}}" are braces. A place without an argument stays as it is.
std::string fillPlaces(std::string_view pattern, std::initializer_list<Argument> arguments);

/// The text of a message key with its places filled in order.
template <class First, class... Rest>
std::string _(std::string_view key, const First& first, const Rest&... rest) {
    return fillPlaces(_(key), {Argument(first), Argument(rest)...});
}

} // namespace grelo::T
