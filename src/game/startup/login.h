#pragma once

#include <string>

#include "engine/scene/task.h"
#include "game/net/command.h"

namespace grelo {

/// A command without which the game cannot start: any refusal shows `refusalText` and leads back to the title.
Command startUpCommand(std::string api, std::string refusalText);

/// Opens a session with this device's id, which the server issues the first time. True when it has an account.
TaskOf<bool> logIn();

/// Fetches the banners and the sharing texts that the root keeps for the menu.
Task loadRoomSummary(std::string refusalText);
/// Fetches the running events.
Task getEventInfoData();

/// Loads whether this device has been played on. A device id older than that record counts as yes.
void loadLoginData();
/// Records that it has.
void markDevicePlayed();

} // namespace grelo
