/*
 * Builds the curtains once and lays them out anew on each call of initAspect. The constructor
 * makes the four edge quads and the mask first, because initAspect uses their handles without a
 * check. The margin curtains come later: marginCurtain makes the one for an orientation when that
 * orientation is first laid out, and from then on the two take turns.
 */
#include "game/ui/aspect_curtains.h"

#include "engine/gfx/pictures.h"
#include "engine/gfx/sorting_group.h"
#include "engine/input/collider.h"
#include "game/core/layers.h"
#include "game/core/main_camera.h"
#include "game/core/screen_geometry.h"

namespace grelo {
namespace {

constexpr float curtainDepth = -9;
/// Above, below, right and left of the opening.
constexpr std::array<Vec2, 4> sides = {{{0, 1}, {0, -1}, {1, 0}, {-1, 0}}};
/// The quads overlap the rectangle's corners a little, so that no seam shows between them.
constexpr float edgeStretch = 1.0001f;
// The margin curtain reaches (2.5 - 1) / 2 = 0.75 of the opening beyond each of its edges.
constexpr float marginMagnification = 2.5f;

} // namespace

AspectCurtains::AspectCurtains() {
    node().position.z = curtainDepth;
    node().add<SortingGroup>();
    for (std::size_t i = 0; i < sides.size(); ++i) {
        Node& quad = node().addChild("AspCurtain" + std::to_string(i));
        quad.layer = LayerName::AspectCurtain;
        // Opaque black, whatever colour the margin picture has: the screen's edge is not part of the scene.
        Sprite& sprite = quad.add<Sprite>(pictures().get("Image/black_margin"), Vec2(1, 1));
        sprite.color = {0, 0, 0, 1};
        quad.add<Collider>();
        aspCurtainList[i] = sprite;
    }
    Node& cut = node().addChild("aspCutMask");
    cut.layer = LayerName::BackCurtain;
    aspCutMask = cut.add<Mask>();
    initAspect();
}

Sprite& AspectCurtains::marginCurtain(Handle<Sprite>& curtain, const char* name) {
    // The handle is the caller's member, taken by reference, so a second call finds the curtain
    // and adds no node.
    if (!curtain) {
        Node& margin = node().addChild(name);
        margin.layer = LayerName::BackCurtain;
        curtain = margin.add<Sprite>(pictures().get("Image/black_margin"), Vec2(1, 1));
        curtain->maskMode = MaskMode::Outside;
    }
    return *curtain;
}

void AspectCurtains::initAspect() {
    const ScreenGeometry& geometry = screenGeometry();
    const bool portrait = CommonFunc::isPortrait();
    const Vec2 opening = portrait ? geometry.screenSize() : geometry.m_screenRect.size();
    const Vec2 centre = Vec2(MainCamera::GetMainCamera().node().position);

    for (std::size_t i = 0; i < sides.size(); ++i) {
        Sprite& quad = *aspCurtainList[i];
        const bool above = sides[i].x == 0;
        quad.size = {opening.x * (above ? edgeStretch : 1), opening.y * (above ? 1 : edgeStretch)};
        // A shift by one whole opening puts the quad's inner edge on the opening's edge: with a
        // height of 6 the upper quad covers 3 to 9 above the centre.
        quad.node().moveTo(centre + sides[i] * opening);
    }

    Sprite& shown =
        marginCurtain(portrait ? portAspCurtain : aspCurtain, portrait ? "portAspCurtain" : "landAspCurtain");
    // Null until the other orientation has been laid out once.
    Sprite* hidden = portrait ? aspCurtain.get() : portAspCurtain.get();
    shown.size = opening * marginMagnification;
    shown.node().moveTo(centre);
    shown.node().setActive(true);
    if (hidden) hidden->node().setActive(false);

    aspCutMask->size = opening * edgeStretch;
    // The depth comes from the curtain now shown, so this has to follow the choice above.
    aspCutMask->node().position = {centre, shown.node().position.z - 0.0001f};
}

} // namespace grelo
