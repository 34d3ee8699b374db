#pragma once

#include <string>

namespace grelo::platform {

/// Shows one line above the game for a few seconds, in place of an earlier one. It takes no touches.
void showToast(const std::string& text);

} // namespace grelo::platform
