#pragma once

#include "engine/scene/node.h"

namespace grelo {

class FarmCollider;
class MainFarmBase;
class TouchChecker;

/// Turns gestures into taps on cells, camera moves and the showing or hiding of the bars.
class FarmTouch final : public Component {
public:
    explicit FarmTouch(MainFarmBase& farm);

    /// A cell sets this to take the gesture, which otherwise goes on to the cell behind it.
    bool onceProcessFlag = false;

    void SetTouchEnable(bool enable);
    bool enabled() const;

private:
    void Tapped();
    void LongTapped();
    void Swiped();
    void pinch(bool inwards);
    void onFountainTapped();

    bool accepts() const;
    bool swipeMarksCells() const;
    void offerToCells(void (FarmCollider::*gesture)());

    MainFarmBase& farm_;
    TouchChecker& touchChecker;
};

} // namespace grelo
