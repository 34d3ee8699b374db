#pragma once

#include "engine/base/callback.h"
#include "game/farm/controller/farm_report.h"

namespace grelo {

class YellResult;

/// All that code outside this folder may ask of the farm; the rest of the folder is free to change. The farm hands
/// itself as this to the pop-ups of other folders that it makes.
class FarmScreen {
public:
    /// The farm screen that is showing, or null in any other scene.
    static FarmScreen* current();

    /// What the server has told the farm on show.
    virtual const FarmReport& report() const = 0;

    /// Clears the screen for a pop-up: touch off, curtain up, bars hidden.
    virtual void cover() = 0;
    /// The opposite of `cover`.
    virtual void uncover() = 0;
    /// Fetches and builds the farm anew, and goes through the entry checks. It ends whatever the screen was doing.
    virtual void reload() = 0;
    /// Plays the level-ups that a quest has brought, if any, and reloads.
    virtual void reloadAfterQuest() = 0;
    /// Fits the camera to the stored display mode.
    virtual void fitDisplayMode() = 0;

    virtual void showMarriageLevelUp(Action onEnd) = 0;
    /// The window for the result of a yell for the farm's owners, who are a couple or one user.
    virtual YellResult& yellResult(bool couple) = 0;

protected:
    ~FarmScreen() = default;
};

/// Forgets the pictures and animations of the farms seen so far, so that the next farm reads them afresh.
void forgetFarmArt();

} // namespace grelo
