#pragma once

#include <map>
#include <random>
#include <string>
#include <string_view>

namespace grelo::bake {

using Variables = std::map<std::string, std::string, std::less<>>;

/// Replaces each `{variable}`, `{arithmetic}` and `{arithmetic:format}` in `text`.
std::string substitute(std::string_view text, const Variables& variables, std::minstd_rand& random);

} // namespace grelo::bake
