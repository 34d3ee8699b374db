#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace grelo {

/// Pops a word: swings its node's scale around a base, then hides it. The owner calls `updateScale` once a frame.
class WordAnimation final : public Component {
public:
    enum class Kind { SwingUp, SwingDown, PulseUp, PulseDown };

    /// The base scale, in percent of the picture's size.
    void setSaveY(float x, float y, Kind kind);
    void startScale();
    void updateScale();

    /// Set a few frames after the word has gone.
    bool finish() const;

private:
    void swing();
    void pulse(int outwards);

    Vec2 base_{100, 100};
    Kind kind_ = Kind::SwingUp;
    /// How far from the base the next frame is drawn, in percent.
    float offset_ = 0;
    int direction_ = 0;
    int restedFrames_ = 0;
    int switchCount_ = 0;
    int hiddenFrames_ = 0;
    bool scaling_ = false;
};

} // namespace grelo
