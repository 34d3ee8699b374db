#pragma once

#include "engine/scene/screen.h"

namespace grelo::SafeArea {

/// The part of the screen that the interface is fitted into. A window has no cut-outs, so it is always the whole.
inline Rect data() {
    return Rect::between({0, 0}, screen().size);
}

} // namespace grelo::SafeArea
