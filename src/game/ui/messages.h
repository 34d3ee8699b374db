#pragma once

#include <string>

#include "engine/base/callback.h"
#include "engine/scene/task.h"

namespace grelo {

/// The error pop-up. Its button plays "back", closes it and runs `then`.
void showError(std::string text, Action then = {});
/// The error pop-up over any short message, which would stand over its top edge; done once it is closed.
Task showErrorAndWait(std::string text);

/// The short message, on a white plate.
void showMessage(std::string text, float seconds = 2);
/// The same on a red plate.
void showWarning(std::string text, float seconds = 2);
/// The sound "error" and a warning.
void refuse(std::string text);
void hideMessage();

} // namespace grelo
