/*
 * Limits touches during a lesson to what the lesson allows. A gate on the global touches asks
 * admits about each collider: within the guarded screens only the armed control and the nodes set
 * free respond. Arming a control lends it a new mouse record, lifts its curtain and puts an arrow
 * beside it; disarming undoes these three, and a tap on the control disarms it before the lesson
 * moves on.
 */
#include "game/tutorial/driver/arming.h"

#include <algorithm>

#include "engine/input/touches.h"
#include "game/core/anim_control.h"
#include "game/core/animation_paths.h"
#include "game/ui/kit/view.h"
#include "game/ui/widgets/texture_widget.h"

namespace grelo {
namespace {

constexpr float cursorScale = 0.75f;
constexpr float dialogueTurn = 80;

// A node counts as within itself.
bool within(const Node& node, const Node& top) {
    for (const Node* step = &node; step; step = step->parent()) {
        if (step == &top) return true;
    }
    return false;
}

} // namespace

Arming::Arming(Node& screens) : screens_(screens) {
    // The gate holds this object's address, so the destructor has to take it out. There is one
    // gate, so only one Arming may live at a time.
    touches().gate = [this](const Collider& collider) { return admits(collider); };
}

Arming::~Arming() {
    touches().gate = nullptr;
}

bool Arming::admits(const Collider& collider) const {
    // Everything outside the guarded screens passes, and so does everything once the screens are
    // gone.
    if (!screens_ || !within(collider.node(), *screens_)) return true;
    if (const Widget* armed = armed_.get(); armed && within(collider.node(), armed->node())) return true;
    return std::ranges::any_of(
        free_, [&collider](const Handle<Node>& node) { return node && within(collider.node(), *node); });
}

void Arming::setFree(Node& node) {
    std::erase_if(free_, [](const Handle<Node>& held) { return !held; });
    free_.emplace_back(node);
}

void Arming::curtain(GUI3DTextureBase& button) {
    std::erase_if(curtains_, [](const Covered& held) { return !held.button || !held.cover; });
    // Under the button, so that it comes and goes with it.
    const Node& node = button.node();
    const Rect box = button.bounds();
    // Turns the box into the button's own coordinates: with the button at x 100 and scale 2, a
    // centre at 110 becomes 5 and a width of 40 becomes 20. The scale must not be zero.
    const Vec2 centre = (box.centre() - Vec2(node.position)) / node.scale;
    GUI3DTextureBase& cover = View(button.node()).picture(node.name + "Cur", "button_curtain");
    cover.sized(box.size() / node.scale);
    cover.node().position = Vec3(centre, -0.0001f);
    curtains_.push_back({button, cover});
}

void Arming::showCurtain(const Widget& control, bool shown) {
    for (const Covered& held : curtains_) {
        if (held.button.get() == &control && held.cover) held.cover->show(shown);
    }
}

void Arming::arm(Widget& control, CursorPlace place, Action onTap, Sound sound) {
    // Comes before the record is saved. If the same control is armed twice, ownRecord_ would
    // otherwise keep the lesson's record in place of the control's own.
    disarm();
    showCurtain(control, false);
    armed_ = control;
    ownRecord_ = control.onMouse;
    // The control keeps its look when pressed and released, but its own tap action is left out, so
    // that a tap only moves the lesson.
    GUIDefine::OnMouseDelegate record{
        .onDown = ownRecord_.onDown, .onUp = ownRecord_.onUp, .onExit = ownRecord_.onExit};
    // One tap moves the lesson one step: the control is dead again before the lesson hears of it.
    record.onUpAsButton = [this, onTap = std::move(onTap)] {
        disarm();
        onTap();
    };
    control.SetOnMouseFunc(std::move(record));
    control.setTouchable(true);
    if (auto* picture = dynamic_cast<GUI3DTextureBase*>(&control)) picture->sound(sound);
    placeCursor(control, place);
}

// With nothing armed, or the control already destroyed, only the cursor is removed.
void Arming::disarm() {
    if (Widget* armed = armed_.get()) {
        armed->SetOnMouseFunc(std::exchange(ownRecord_, {}));
        showCurtain(*armed, true);
    }
    armed_ = nullptr;
    hideCursor();
}

void Arming::hideCursor() {
    if (Node* cursor = cursor_.get()) cursor->destroy();
    cursor_ = nullptr;
}

void Arming::placeCursor(Widget& control, CursorPlace place) {
    hideCursor();
    // The arrow is a sibling of the control, so the control must have a parent, and position and
    // bounds share one space.
    Node& parent = *control.node().parent();
    Node& arrow = AnimControl::InstantiateAnimation(PathDefine::ANIM_ARROW, parent).node();
    arrow.name = "tutoCursor";
    arrow.SetLayerRecursively(control.node().layer);
    const Rect box = control.bounds();
    const Vec2 centre = box.at({0.5f, 0.5f});
    Vec2 offset;
    Vec2 flip{1, 1};
    switch (place) {
    // For a box of 200 by 90, Standard moves the arrow by (100, -60) from the centre, Popup by
    // (100, -75) and Corner by (100, -45). The mirrored places negate x and flip the arrow.
    case CursorPlace::Standard: offset = {0.5f * box.width, -box.height / 1.5f}; break;
    case CursorPlace::Mirrored:
        offset = {-0.5f * box.width, -box.height / 1.5f};
        flip.x = -1;
        break;
    case CursorPlace::Popup: offset = {0.5f * box.width, -box.height / 1.2f}; break;
    case CursorPlace::Corner: offset = {0.5f * box.width, -0.5f * box.height}; break;
    case CursorPlace::MirroredPopup:
        offset = {-0.5f * box.width, -box.height / 1.2f};
        flip.x = -1;
        break;
    case CursorPlace::MirroredCorner:
        offset = {-0.5f * box.width, -0.5f * box.height};
        flip.x = -1;
        break;
    case CursorPlace::UpsideDown:
        offset = {0.5f * box.width, 0.5f * box.height};
        flip.y = -1;
        break;
    case CursorPlace::Dialogue:
        offset = {box.width / 1.5f, 0.5f * box.height};
        arrow.rotation = dialogueTurn;
        break;
    }
    // The flip rides on the scale, so a mirrored arrow gets (-0.75, 0.75).
    arrow.scale = cursorScale * flip;
    arrow.position = {centre.x + offset.x, centre.y + offset.y, control.node().position.z - 0.001f};
    cursor_ = arrow;
}

} // namespace grelo
