#pragma once

#include <string>

namespace grelo::platform {

/// Where a line stands: low over the status bar, where no pop-up keeps its buttons, or along the top edge, for news
/// that comes just as the status bar's figures change.
enum class ToastEdge { Bottom, Top };

/// Shows one line above the game for a few seconds, in place of an earlier one. It takes no touches.
void showToast(const std::string& text, ToastEdge edge = ToastEdge::Bottom);

} // namespace grelo::platform
