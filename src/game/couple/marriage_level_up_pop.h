#pragma once

#include "game/ui/kit/popup.h"

namespace grelo {

/// Tells of a new marriage-hunting level.
class MarriageLevelUpPop final : public Popup {
public:
    MarriageLevelUpPop();

    /// Shows the level-up that waits in the game data, and takes it from there. `then` runs once it has closed.
    void show(Action then = {});

private:
    void InitView(const View& view) override;
    void onClosed() override;
};

} // namespace grelo
