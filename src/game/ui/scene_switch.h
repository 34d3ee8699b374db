#pragma once

#include <string>

namespace grelo::CommonFunc {

/// Leaves for another scene, at the earliest at the end of this frame. A scene that is not open to the player yet
/// becomes "Tutorial" or "MarriageError", and a farm that needs another ground goes by way of "Refresh".
/// `loadingFlag` raises the wait overlay, which the next scene lowers. With `AsyncFlag` the farm waits for its
/// transition picture.
void changeScene(std::string nextSceneName, bool loadingFlag = true, bool AsyncFlag = true);

/// Whether the ground that the root keeps was built for another kind of farm than the selected one.
bool groundIsOfAnotherFarm();

/// Whether a task of the match-making tutorial is still open.
bool checkMarriageTutorialTask();

} // namespace grelo::CommonFunc
