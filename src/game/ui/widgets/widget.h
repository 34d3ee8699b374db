#pragma once

#include <optional>
#include <string>

#include "engine/base/callback.h"
#include "engine/base/math.h"
#include "engine/input/collider.h"
#include "engine/scene/node.h"
#include "game/ui/sound.h"

namespace grelo {

class View;

namespace GUIDefine {
using GUIAnchor = Anchor;
using OnMouseDelegate = TouchHandlers;
} // namespace GUIDefine

/// A named thing on a screen, with a place in a box and an optional touch record. `View` makes them.
/// Widgets of one depth are drawn and touched in the order in which they were made: the last is in front.
class Widget : public Component {
public:
    /// Tags for handlers that serve several widgets.
    int id = 0;
    int subId = 0;
    /// Used once the widget is touchable. It may be replaced at any time, also during a press.
    GUIDefine::OnMouseDelegate onMouse;

    /// What it covers, in the units of its parent node.
    Rect bounds() const { return node().localTransform().apply(localBounds()); }
    Vec2 size() const { return bounds().size(); }
    float width() const { return size().x; }
    float height() const { return size().y; }

    /// A view for things that stand on this widget, and move, scale and hide with it. Place and size it first.
    View inside();

    void show(bool shown = true) { node().setActive(shown); }
    void hide() { show(false); }
    bool isShown() const { return node().activeSelf(); }

    /// A touchable widget takes the touches on it even without handlers.
    void setTouchable(bool touchable);
    /// Replaces what a tap does, and makes the widget touchable.
    void setAction(Action action);
    void SetOnMouseFunc(GUIDefine::OnMouseDelegate record);
    /// Acts as if it had been tapped.
    void OnMouseUpAsButton();

protected:
    explicit Widget(Rect box) : box_(box) {}

    virtual Rect localBounds() const = 0;
    /// Chooses the point of the widget that lies on its node.
    virtual void setAnchor(Anchor anchor) = 0;
    virtual void showPressed(bool /*pressed*/) {}

    void placeAt(Vec2 point, Anchor anchor);
    /// Another widget's bounds in this one's parent's units, wherever it hangs.
    Rect boundsOf(const Widget& other) const;
    void setRepeat(Callback<int> repeat);

    Rect box_;
    std::optional<Sound> sound_;

private:
    void onDown();
    void onDrag();
    void onUp();
    void onExit();
    void onClick();

    Collider* collider_ = nullptr;
    Callback<int> repeat_;
    int heldFrames_ = 0;
    bool pressed_ = false;
};

/// The chainable settings that every kind of widget has: `view.picture(...).at(0.5f, 0.9f).hidden()`.
template <class Self>
class WidgetOf : public Widget {
public:
    using Widget::Widget;

    /// Puts the anchor at fractions of the view's box, from its lower left corner. New widgets stand in the middle.
    Self& at(float x, float y, Anchor anchor = Anchor::MiddleCenter) { return atPoint(box_.at({x, y}), anchor); }
    /// The same in the units of the parent node.
    Self& atPoint(Vec2 point, Anchor anchor = Anchor::MiddleCenter) {
        placeAt(point, anchor);
        return self();
    }
    /// The same in fractions of another widget.
    Self& on(const Widget& other, float x = 0.5f, float y = 0.5f, Anchor anchor = Anchor::MiddleCenter) {
        return atPoint(boundsOf(other).at({x, y}), anchor);
    }

    Self& leftOf(const Widget& other, float gap = 0) { return on(other, 0, 0.5f, Anchor::MiddleRight).moved(-gap, 0); }
    Self& rightOf(const Widget& other, float gap = 0) { return on(other, 1, 0.5f, Anchor::MiddleLeft).moved(gap, 0); }
    Self& above(const Widget& other, float gap = 0) { return on(other, 0.5f, 1, Anchor::LowerCenter).moved(0, gap); }
    Self& below(const Widget& other, float gap = 0) { return on(other, 0.5f, 0, Anchor::UpperCenter).moved(0, -gap); }

    Self& moved(float x, float y) {
        node().moveBy({x, y});
        return self();
    }

    /// Scales about the anchor, together with everything inside. A negative factor mirrors.
    Self& scaled(float factor) { return scaled(factor, factor); }
    Self& scaled(float x, float y) {
        node().scale = {x, y};
        return self();
    }

    /// Relative to the parent; smaller is in front. Rarely needed, since later widgets are in front anyway.
    Self& depth(float z) {
        node().position.z = z;
        return self();
    }

    Self& layer(int number) {
        node().SetLayerRecursively(number);
        return self();
    }

    Self& shown(bool visible) {
        show(visible);
        return self();
    }
    Self& hidden() { return shown(false); }

    Self& tagged(int newId, int newSubId = 0) {
        id = newId;
        subId = newSubId;
        return self();
    }

    /// Keeps touches from what lies behind.
    Self& blocking() {
        setTouchable(true);
        return self();
    }

    Self& onTap(Action action) {
        setAction(std::move(action));
        return self();
    }

    /// Played on a tap, before the action.
    Self& sound(Sound name) {
        sound_ = name;
        return self();
    }

    /// Plays nothing on a tap.
    Self& silent() {
        sound_.reset();
        return self();
    }

    /// Called in every frame of a press, with the frames held so far, until the finger leaves or is lifted.
    Self& whileHeld(Callback<int> repeat) {
        setRepeat(std::move(repeat));
        return self();
    }

protected:
    Self& self() { return static_cast<Self&>(*this); }
};

} // namespace grelo
