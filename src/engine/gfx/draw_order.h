#pragma once

#include <vector>

#include "engine/gfx/scene_walk.h"

namespace grelo {

class Drawable;

/// Everything visible in the world, from back to front. It points into the tree, so it is good for one frame.
class DrawOrder {
public:
    struct Item {
        const Drawable* drawable;
        Placement placement;
        int layer;
        int group;
    };

    struct PlacedMask {
        Rect area;
        int layer;
        int group;
    };

    void gather();

    const std::vector<const Item*>& items() const { return sorted_; }
    const std::vector<PlacedMask>& masks() const { return masks_; }
    bool reaches(const PlacedMask& mask, const Item& item) const;

private:
    /// An item, or a whole group, among the members of a group.
    struct Member {
        int order;
        float depth;
        int index;
        bool isGroup;
    };

    struct Group {
        int parent = 0;
        std::vector<Member> members;
    };

    void visit(const Node& node, const Placement& parent, int group);
    int openGroup(const Node& node, float depth, int parent);
    void flatten(Group& group);

    std::vector<Item> items_;
    /// The first is the whole world.
    std::vector<Group> groups_;
    std::vector<PlacedMask> masks_;
    std::vector<const Item*> sorted_;
};

} // namespace grelo
