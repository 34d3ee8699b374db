/*
 * Hides a group of buttons when it is made and shows it once 0.6 seconds have passed.
 */
#include "game/ui/kit/button_lock.h"

namespace grelo {

ButtonLock::ButtonLock(const View& view) : btnParent(view.group("btnParent")) {
    btnParent.show(false);
    start(release());
}

Task ButtonLock::release() {
    constexpr float btnInvalidTime = 0.6f;
    co_await seconds(btnInvalidTime);
    btnParent.show();
}

} // namespace grelo
