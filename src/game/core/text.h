#pragma once

#include <string>
#include <string_view>

#include "engine/io/text_format.h"

/// Translated texts. Keys stand as whole literals in the code, so that a test can check them against the catalogue.
namespace grelo::T {

/// Loads the catalogue. The first look-up does so by itself.
void LoadLocale();

/// The text of a message key; the key itself when the catalogue lacks it.
std::string _(std::string_view key);

/// The same with its places "{0}", "{1}" ... filled with these texts and numbers.
template <class First, class... Rest>
std::string _(std::string_view key, const First& first, const Rest&... rest) {
    return formatText(_(key), first, rest...);
}

} // namespace grelo::T
