#pragma once

#include <optional>
#include <string>

#include "engine/base/callback.h"
#include "engine/base/math.h"
#include "engine/scene/world.h"

namespace grelo {

struct KeyEvent {
    enum class Kind {
        Text,        ///< `text` was typed or committed by the input method
        Composition, ///< `text` is the input method's unfinished text; empty when it has ended
        Enter,
        Escape,
        Backspace,
        Delete,
        Left,
        Right,
        Home,
        End,
        Paste,
        SelectAll,
        Copy,
        Cut,
    };

    Kind kind = Kind::Text;
    std::string text;
    /// With the caret's moves: Shift was held, so the selection grows or shrinks with the move.
    bool extend = false;
};

/// The keys and the wheel of a desktop, offered to the platform's input bar and web view between frames.
class Keys final : public Service {
public:
    Callback<const KeyEvent&> onKey;
    /// While set, the system's input method is on and shows its candidates by this rectangle of screen points.
    std::optional<Rect> textInputArea;
    /// While set, it gets the wheel's notches (positive is up) and the wheel does not pinch.
    Callback<float> onWheel;
};

/// A wheel turned over a collider at or below this node, while no `Keys::onWheel` takes it, comes here instead of
/// zooming: the list under the pointer scrolls.
class WheelTarget final : public Component {
public:
    /// Notches; positive is up.
    Callback<float> onWheel;
};

inline Keys& keys() {
    return world().service<Keys>();
}

} // namespace grelo
