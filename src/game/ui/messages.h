#pragma once

#include <string>

#include "engine/base/callback.h"

namespace grelo {

/// The error pop-up. Its button plays "back", closes it and runs `then`.
void showError(std::string text, Action then = {});

/// The short message, on a white plate.
void showMessage(std::string text, float seconds = 2);
/// The same on a red plate.
void showWarning(std::string text, float seconds = 2);
/// The sound "error" and a warning.
void refuse(std::string text);
void hideMessage();

} // namespace grelo
