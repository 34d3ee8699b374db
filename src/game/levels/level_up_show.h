#pragma once

#include "game/ui/kit/level_show.h"

namespace grelo {

class StatusDivide;

/// Celebrates the player's new level, and then lets them spend its status points.
class LevelUpShow final : public LevelShow {
public:
    explicit LevelUpShow(StatusDivide& statusDivide);

    // Both end when the status-point pop-up has closed.

    Task StartShow();
    /// Without the animation, for a level-up whose animation has played on another screen.
    Task RisePopup();

private:
    void InitView(const View& view) override;
    Task dividePoints();

    Handle<StatusDivide> statusDivide_;
};

} // namespace grelo
