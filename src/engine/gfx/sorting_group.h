#pragma once

#include "engine/scene/node.h"

namespace grelo {

/// Sorts everything under its node as one thing, at the node's depth: nothing from outside is drawn in between.
class SortingGroup : public Component {
public:
    explicit SortingGroup(int order = 0) : Component(Role::SortingGroup), sortingOrder(order) {}

    /// As `Drawable::sortingOrder`.
    int sortingOrder;

protected:
    void copyTo(Node& copy) const override { copy.add<SortingGroup>(sortingOrder); }
};

} // namespace grelo
