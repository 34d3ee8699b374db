#pragma once

#include <string>

#include "engine/base/callback.h"
#include "engine/scene/task.h"

namespace grelo {

/// Opens a session with this device's id, which the server issues the first time. True when it has an account.
TaskOf<bool> logIn();

/// Fetches the banners and the sharing texts that the root keeps for the menu. A refusal shows `refusalText`, whose
/// button runs `afterRefusal`.
Task loadRoomSummary(std::string refusalText, Action afterRefusal);
/// Fetches the running events.
Task getEventInfoData();

/// Loads whether this device has been played on. A device id older than that record counts as yes.
void loadLoginData();
/// Records that it has.
void markDevicePlayed();

} // namespace grelo
