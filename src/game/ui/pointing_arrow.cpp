/*
 * Instantiates the arrow animation under the view's own node, hands that node to the view, then
 * sets its name, uniform scale, rotation and position.
 */
#include "game/ui/pointing_arrow.h"

#include "engine/scene/node.h"
#include "game/core/anim_control.h"
#include "game/core/animation_paths.h"

namespace grelo {

Node& addPointingArrow(const View& view, Vec2 at, float scale, float rotation) {
    Node& arrow = view.adopt(AnimControl::InstantiateAnimation(PathDefine::ANIM_ARROW, view.node()).node());
    arrow.name = "tutoCursor";
    arrow.scale = Vec2(scale);
    arrow.rotation = rotation;
    arrow.moveTo(at);
    return arrow;
}

} // namespace grelo
