/*
 * Keeps no flag for its state: the button that is shown is the state, which set() writes and
 * isOn() reads.
 */
#include "game/ui/kit/on_off_switch.h"

namespace grelo {

OnOffSwitch::OnOffSwitch(const View& view, Vec2 place, bool on, Callback<bool> onChange, float scale)
    : onChange_(std::move(onChange)) {
    onBtn_ = view.button("onBtn", "button_087", bind(&OnOffSwitch::flip)).scaled(scale).at(place.x, place.y);
    offBtn_ = view.button("offBtn", "button_088", bind(&OnOffSwitch::flip)).scaled(scale).at(place.x, place.y);
    set(on);
}

void OnOffSwitch::set(bool on) {
    onBtn_->show(on);
    offBtn_->show(!on);
}

// Only a tap runs onChange; set() alone changes the picture silently.
void OnOffSwitch::flip() {
    set(!isOn());
    onChange_(isOn());
}

} // namespace grelo
