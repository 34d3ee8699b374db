/*
 * Starts the field-select animation under the given parent and returns its node, evenly scaled and
 * switched off, so a caller must activate it to show it.
 */
#include "game/core/cursor.h"

#include "game/core/anim_control.h"
#include "game/core/animation_paths.h"

namespace grelo::Cursor {

Node& Instantiate(Node& parent, float widthRatio) {
    const std::string path = std::string(PathDefine::EFFECT) + PathDefine::ANIM_EFFECT_FIELD_SELECT;
    Node& cursor = AnimControl::InstantiateAnimation(path, parent).node();
    cursor.name = "Cursor";
    cursor.scale = Vec2(widthRatio);
    cursor.setActive(false);
    return cursor;
}

} // namespace grelo::Cursor
