#pragma once

#include "game/ui/kit/view.h"

namespace grelo {

/// A switch that shows either "onBtn" or "offBtn", and flips on a tap. It plays no sound.
class OnOffSwitch final : public Component {
public:
    /// `place` is in fractions of the view. `onChange` gets the new state after the player has flipped it. `scale`
    /// sizes both pictures.
    OnOffSwitch(const View& view, Vec2 place, bool on, Callback<bool> onChange, float scale = 1);

    bool isOn() const { return onBtn_->isShown(); }
    void set(bool on);

private:
    void flip();

    Callback<bool> onChange_;
    Handle<Widget> onBtn_;
    Handle<Widget> offBtn_;
};

} // namespace grelo
