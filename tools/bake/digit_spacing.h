#pragma once

#include <span>

#include "bake/picture.h"

namespace grelo::bake {

/// Gives each of the pictures of a line of digits a width of its own, from its ink, so that a number laid out by those
/// widths has the same white between any two digits: a 1 stands as close to its neighbours as a 0. The line's width
/// stays that of its first picture, the 0, which keeps the spacing that the manifest chose.
void spaceDigits(std::span<Picture> digits, double lineWidth);

} // namespace grelo::bake
