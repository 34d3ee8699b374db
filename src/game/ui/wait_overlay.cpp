/*
 * Builds the nodes that cover the screen during a wait and fits them to it. The constructor
 * creates them, lays them out and leaves them switched off; later the public nodes are switched
 * from outside, and the load mask also through `showLoadMask`. Turning is separate from showing:
 * the frame step looks only at `isLoading`.
 */
#include "game/ui/wait_overlay.h"

#include <cmath>

#include "engine/gfx/pictures.h"
#include "engine/gfx/sprite.h"
#include "engine/input/collider.h"
#include "game/core/layers.h"
#include "game/core/screen_geometry.h"

namespace grelo {
namespace {

constexpr float overlayDepth = -9;
constexpr float parallelMaskDepth = -10;
constexpr float blockerMagnification = 1.1f;
constexpr float degreesPerFrame = -5;

Node& addNode(Node& parent, const char* name, int layer, float depth = overlayDepth) {
    Node& node = parent.addChild(name);
    node.layer = layer;
    node.position.z = depth;
    return node;
}

Node& addBlocker(Node& parent, const char* name, int layer, float depth = overlayDepth) {
    return addNode(parent, name, layer, depth).add<Collider>().node();
}

Sprite& addIcon(Node& parent, const char* name, const char* picture) {
    return addNode(parent, name, LayerName::Loading).add<Sprite>(pictures().get(picture));
}

void resizeBlocker(Node& blocker, Vec2 size) {
    blocker.get<Collider>()->box = Rect::around({0, 0}, size);
}

} // namespace

// Members are initialised in the order of their declaration, so `loadAndServerObj` must stay
// declared before the blockers and icons that take it as their parent.
WaitOverlay::WaitOverlay()
    : loadAndServerObj(node().addChild("loadAndServerObj")),
      loadMaskObj(addBlocker(node(), "loadMaskObj", LayerName::LoadMask)),
      parallelRequestMask(addBlocker(node(), "parallelRequestMask", LayerName::LoadMask, parallelMaskDepth)),
      objBG3D_(addBlocker(loadAndServerObj, "objBG3D", LayerName::Default)),
      objBG3DShort_(addBlocker(loadAndServerObj, "objBG3DShort", LayerName::ShortMenu)),
      loadCircle_(addIcon(loadAndServerObj, "loadCircle", "Image/GUI/Icon/load_circle")),
      txtObj_(addIcon(loadAndServerObj, "txtObj", "Image/GUI/Icon/icon_022")) {
    // Must come before `layOut`, which fetches this sprite to size it.
    loadMaskObj.add<Sprite>(pictures().get("Image/black_alpha"));
    layOut();
    loadAndServerObj.setActive(false);
    parallelRequestMask.setActive(false);
    showLoadMask(false, false);
}

void WaitOverlay::showLoadMask(bool shown, bool blocksTouches) {
    loadMaskObj.setActive(shown);
    // Seeing and blocking are separate, so a visible mask can let touches through.
    loadMaskObj.get<Collider>()->enabled = blocksTouches;
}

void WaitOverlay::layOut() {
    const Rect design = screenGeometry().designRect();
    loadMaskObj.get<Sprite>()->size = CommonFunc::getScreenCurtain(true);
    resizeBlocker(parallelRequestMask, CommonFunc::getScreenCurtain());
    resizeBlocker(objBG3D_, design.size() * blockerMagnification);
    resizeBlocker(objBG3DShort_, design.size() * blockerMagnification);

    // The circle's centre lies half its size in from the corner, and the caption ends where the
    // circle begins. With a right edge of 640, a `y` of 0, an 80 by 80 circle and a caption 200
    // wide, the centres are at (600, 40) and (460, 40).
    const Vec2 circle = Vec2(design.xMax(), design.y) + Vec2(-loadCircle_.size.x, loadCircle_.size.y) * 0.5f;
    loadCircle_.node().moveTo(circle);
    txtObj_.node().moveTo(circle - Vec2((loadCircle_.size.x + txtObj_.size.x) * 0.5f, 0));
}

void WaitOverlay::onStep() {
    float& rotation = loadCircle_.node().rotation;
    // The remainder keeps the angle within one turn, so it doesn't grow over a long wait and lose
    // precision. At -5 a step a turn takes 72 steps.
    if (isLoading) rotation = std::fmod(rotation + degreesPerFrame, 360.0f);
}

} // namespace grelo
