#pragma once

#include "game/ui/kit/view.h"

namespace grelo {

/// Two arrows, "leftBtn" and "rightBtn", that choose a count. A held arrow takes ever larger steps, and one that can
/// go no further is hidden. The owner shows the count.
class Stepper final : public Component {
public:
    /// The arrows' places are fractions of the view. `onChange` is called after the player has changed the count.
    Stepper(const View& view, Vec2 leftPlace, Vec2 rightPlace, Action onChange);

    int value() const { return value_; }
    void setValue(int value);
    /// A `highest` below `lowest` counts as `lowest`.
    void setRange(int lowest, int highest);
    /// Told true when the plus arrow is pressed, and false when it is let go or the finger leaves it.
    void onPlusHeld(Callback<bool> held);

private:
    void hold(int direction, int heldFrames);

    Action onChange_;
    Callback<bool> plusHeld_;
    Handle<Widget> leftBtn_;
    Handle<Widget> rightBtn_;
    int value_ = 1;
    int lowest_ = 1;
    int highest_ = 1;
};

} // namespace grelo
