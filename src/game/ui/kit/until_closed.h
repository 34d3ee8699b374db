#pragma once

#include "game/ui/kit/popup.h"

namespace grelo {

/// For a task that goes on once an open pop-up has left the screen.
inline Wait untilClosed(Popup& popup) {
    return until([popup = Handle<Popup>(popup)] { return !popup || (!popup->isOpen() && !popup->isAnime()); });
}

} // namespace grelo
