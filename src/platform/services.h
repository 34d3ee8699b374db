#pragma once

#include <string>

namespace grelo::platform {

// Both give the world every service of this folder. `gameServer` is the address of the only server to which a web view
// may send the session.

/// For play: the desktop's clipboard, browser and notifier, and the sandbox store.
void provideDesktopServices(std::string gameServer);

/// For tests and scripted runs: nothing leaves the process, and what would have is kept in `recording()`. The keyboard,
/// the web view, sharing and the sandbox store work as they do in play.
void provideRecordingServices(std::string gameServer);

} // namespace grelo::platform
