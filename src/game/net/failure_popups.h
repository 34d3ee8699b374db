#pragma once

#include <string>

#include "engine/base/callback.h"
#include "engine/scene/task.h"

namespace grelo {

void returnToTitle();

/// Takes the wait overlays down, says that the server's answer could not be taken in, and leads to the title.
void showUnreadableReply();

/// Says that what the player did could not be done, and leads to the title: a tap or a screen's task that a Fault
/// ended may have left the screen half changed, or waiting for ever.
void showFailedAction();

/// Tells the player that the device would not take a file, leads to the title, and ends the task that awaits it.
Task stopForLackOfSpace();
/// `nextFrame` for a task that goes on reading a reply afterwards: a Fault then shows that pop-up.
Wait nextReadingFrame();

/// Shows the network-error pop-up: Yes runs `retry`; No plays "tap", runs `giveUp` and returns to the title.
/// One answer serves everything that fails while the pop-up is open.
void askToRetry(std::string text, Action retry, Action giveUp = {});
/// The same for what never left the device: No sounds as it last did, "back" until a failure under way has set it.
void askToRetryOffline(std::string text, Action retry);

} // namespace grelo
