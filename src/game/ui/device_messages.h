#pragma once

#include <optional>
#include <string>

#include "platform/keyboard.h"

/// The clipboard and the keyboard, with the short messages that go with them.
namespace grelo::CommonFunc {

/// Copies the whole text; with `showWnd` the short message confirms it.
void setClipBoard(const std::string& clipText, bool showWnd = true);

/// Tells the player when the keyboard closed without a result. Returns the text, or the empty one for none.
std::string ShowKeyBoardInputResult(const std::optional<std::string>& text, platform::KeyboardStatus status);

} // namespace grelo::CommonFunc
