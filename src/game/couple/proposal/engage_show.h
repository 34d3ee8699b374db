#pragma once

#include "game/ui/kit/level_show.h"

namespace grelo {

/// The engagement animation over the whole screen, after which the starter's action runs and "marriage" plays. Touches
/// never end it early. It has no window of its own.
class EngageShow final : public LevelShow {
public:
    EngageShow();

    /// Starts the show again from its first frame; `onEnd` runs once, when the animation has ended.
    void startShow(Action onEnd);

private:
    void InitView(const View& /*view*/) override {}
    Task play(Action onEnd);

    TaskHandle show_;
};

} // namespace grelo
