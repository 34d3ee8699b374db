#pragma once

#include "engine/scene/node.h"

namespace grelo {

class AnimControl;

/// The burst that tells of a reward for a yell. Between plays its node is hidden and holds nothing.
class ContestVoteEffect final : public Component {
public:
    ContestVoteEffect();

    /// Plays once, just in front of this world position, in place of any earlier play.
    void play(Vec3 place, int layer);
    void Hide();

private:
    void onStep() override;

    Handle<AnimControl> yellEffect;
};

} // namespace grelo
