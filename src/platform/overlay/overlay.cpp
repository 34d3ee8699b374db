/*
 * Holds the node that carries what the platform shows above the game, and paints the backgrounds
 * used there. The node and its camera belong to a service, so later calls get the same node. Both
 * drawing functions share paintPanel, which lays the fill over a larger shape in the rim's colour.
 */
#include "platform/overlay/overlay.h"

#include "engine/gfx/camera.h"
#include "engine/scene/world.h"
#include "platform/overlay/canvas.h"

namespace grelo::platform {
namespace {

constexpr int cameraOrder = 1000;
constexpr float cameraDepth = -50;
constexpr float rimWidth = 2.5f;
constexpr float pillBase = 5;
constexpr Color baseShade{0.78f, 0.78f, 0.72f, 1};
constexpr Color gloss{1, 1, 1, 0.35f};

/// Makes the overlay's node and camera on first use.
class OverlayRoot final : public Service {
public:
    OverlayRoot() : node(world().persistent().addChild("Platform")) {
        node->layer = overlayLayer;
        node->spawn<Camera>("PlatformCamera", 1u << overlayLayer, cameraOrder).node().position.z = cameraDepth;
    }

    Handle<Node> node;
};

/// Paints the rim and the inside of a panel, and returns that inside.
Rect paintPanel(Canvas& canvas, Vec2 size, float radius, Color fill, Color rim) {
    const Rect inside = Rect::between(Vec2(rimWidth), size - rimWidth);
    canvas.fillBox(Rect::between({0, 0}, size), Corners::all(radius), rim);
    // The smaller radius keeps both curves concentric, so the rim stays 2.5 units wide around
    // corners; addBox raises a negative radius to 0.
    canvas.fillBox(inside, Corners::all(radius - rimWidth), fill);
    return inside;
}

} // namespace

Node& overlay() {
    return *world().service<OverlayRoot>().node;
}

Picture drawPanel(Vec2 size, float radius, Color fill, Color rim) {
    Canvas canvas(size);
    paintPanel(canvas, size, radius, fill, rim);
    return canvas.toPicture();
}

Picture drawPill(Vec2 size, Color fill) {
    Canvas canvas(size);
    const float radius = size.y / 2;
    Rect face = paintPanel(canvas, size, radius, fill * baseShade, palette::outline);
    // The shaded fill stays visible in the lowest 5 units, which the brighter face no longer
    // covers.
    face.height -= pillBase;
    canvas.fillBox(face, Corners::all(radius), fill);
    canvas.fillBox(Rect::between(face.at({0.14f, 0.07f}), face.at({0.86f, 0.24f})), Corners::all(radius), gloss);
    return canvas.toPicture();
}

} // namespace grelo::platform
