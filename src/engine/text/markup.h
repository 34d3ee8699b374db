#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"

namespace grelo {

/// A stretch of text in one colour; none means the label's own.
struct TextSpan {
    std::string_view text;
    std::optional<Color> color;
};

/// Splits a text at its colour tags, which may nest. Anything else in angle brackets is ordinary text.
std::vector<TextSpan> splitColorTags(std::string_view text);

std::string stripColorTags(std::string_view text);

} // namespace grelo
