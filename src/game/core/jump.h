#pragma once

#include "engine/scene/component.h"

namespace grelo {

/// Makes its node hop, about 13 units high for half a second. The owner calls `updateJump` once a frame.
class Jump final : public Component {
public:
    Jump();

    /// The height at which the node rests. It starts as the node's own.
    void setSaveY(float y) { saveY_ = y; }
    void startJump();
    void updateJump();
    /// Puts the node back at its resting height.
    void resetY(bool stopJump);
    bool jumpNow() const { return jumpNow_; }

private:
    float saveY_;
    float vecY_ = 0;
    bool jumpNow_ = false;
};

} // namespace grelo
