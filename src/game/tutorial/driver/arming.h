#pragma once

#include <vector>

#include "engine/base/callback.h"
#include "engine/base/handle.h"
#include "game/ui/sound.h"
#include "game/ui/widgets/widget.h"

namespace grelo {
class GUI3DTextureBase;
}

namespace grelo {

/// Where the arrow sits beside the armed control, and which way it points.
enum class CursorPlace {
    Standard,       ///< below and right of a control of a full screen
    Mirrored,       ///< below and left, for a control at the right edge
    Popup,          ///< below and right of a pop-up's button
    Corner,         ///< on the lower right corner of a grid cell or a list row
    MirroredPopup,  ///< below and left of a pop-up's button
    MirroredCorner, ///< on the lower left corner, for a list's back button
    UpsideDown,     ///< above a confirmation's yes, pointing down
    Dialogue,       ///< right of and above the guide's yes, turned
};

/// Keeps every control under `screens` from taking a tap but the one armed, and whatever was set free (the skip
/// button and its question). It works on any screen's widgets, however they were built, through the touch gate; an
/// armed widget's tap goes to the lesson instead of the screen, and it gets its own record back when disarmed. What
/// lies outside `screens`, such as the error pop-up, is left alone.
class Arming {
public:
    explicit Arming(Node& screens);
    ~Arming();
    Arming(const Arming&) = delete;
    Arming& operator=(const Arming&) = delete;

    /// Disarms the control armed before, points the arrow at `control` and gives its tap to `onTap`, once.
    void arm(Widget& control, CursorPlace place, Action onTap, Sound sound = "tap");
    /// Gives the armed control its own record back and takes the arrow away.
    void disarm();
    /// Hides the arrow and leaves the control armed.
    void hideCursor();

    /// Darkens `button` for as long as it is not armed, so that the player sees which controls are dead.
    void curtain(GUI3DTextureBase& button);

    /// Touches inside this node's tree always pass.
    void setFree(Node& node);
    bool admits(const Collider& collider) const;

    Widget* armed() const { return armed_.get(); }
    Node* cursor() const { return cursor_.get(); }

private:
    void placeCursor(Widget& control, CursorPlace place);
    void showCurtain(const Widget& control, bool shown);

    Handle<Node> screens_;
    Handle<Widget> armed_;
    GUIDefine::OnMouseDelegate ownRecord_;
    Handle<Node> cursor_;
    std::vector<Handle<Node>> free_;
    struct Covered {
        Handle<Widget> button;
        Handle<Widget> cover;
    };
    std::vector<Covered> curtains_;
};

} // namespace grelo
