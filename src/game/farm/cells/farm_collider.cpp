/*
 * Builds, names and switches the touch shape of a farm cell; a node without a shape ignores the
 * switch.
 */
#include "game/farm/cells/farm_collider.h"

#include <fmt/format.h>

#include <array>

#include "engine/input/collider.h"

namespace grelo {

void FarmCollider::setTouchable(bool touchable) {
    if (Collider* shape = node().get<Collider>()) shape->enabled = touchable;
}

void FarmCollider::addHitShape(Node& node, float cellHeight) {
    node.scale = Vec2(cellHeight);
    // Scaled by a cellHeight of 148, the diamond is 296 wide and 148 high.
    node.add<Collider>().polygon = {{-1, 0}, {0, -0.5f}, {1, 0}, {0, 0.5f}};
}

std::string FarmCollider::nodeName(Kind kind, int fieldId) {
    static constexpr std::array prefixes{"soil", "field", "crop", "obj", "fixed", "house"};
    return fmt::format("{}Collider_{:03}", prefixes.at(static_cast<std::size_t>(kind)), fieldId);
}

} // namespace grelo
