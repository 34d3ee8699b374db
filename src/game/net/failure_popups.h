#pragma once

#include <string>

#include "engine/base/callback.h"

namespace grelo {

/// Shows the error pop-up. Its button closes it and runs `after`.
void showError(const std::string& text, Action after = {});

/// Takes the wait overlays down, says that the server's answer made no sense, and leads to the title.
void showUnreadableReply();

/// Shows the network-error pop-up: Yes runs `retry`; No runs `giveUp` and returns to the title.
/// One answer serves everything that fails while the pop-up is open.
void askToRetry(const std::string& text, Action retry, Action giveUp = {});

} // namespace grelo
