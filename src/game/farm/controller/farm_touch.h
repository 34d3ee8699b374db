#pragma once

#include "engine/scene/node.h"

namespace grelo {

class FarmCamera;
class FarmCollider;
class MainFarmBase;
class TouchChecker;

/// Turns gestures into taps on cells, camera moves and the showing or hiding of the bars.
/// A finger that went down on a button or a window is not the farm's, so widgets need not switch its touch off.
class FarmTouch final : public Component {
public:
    explicit FarmTouch(MainFarmBase& farm);

    /// A cell sets this to take the gesture, which otherwise goes on to the cell behind it.
    bool onceProcessFlag = false;

    void SetTouchEnable(bool enable);
    bool enabled() const;

private:
    void onStep() override;

    void Tapped();
    void LongTapped();
    void Swiped();
    void pinch(void (FarmCamera::*zoom)());
    void onFountainTapped();

    bool accepts() const;
    bool swipeMarksCells() const;
    void offerToCells(void (FarmCollider::*gesture)());
    void showBars(bool shown);

    MainFarmBase& farm_;
    TouchChecker& touchChecker;
    bool beganOnWidget_ = false;
};

} // namespace grelo
