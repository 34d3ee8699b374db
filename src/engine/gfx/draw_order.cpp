/*
 * Walks the active nodes, collects their drawables and masks, and sorts them into one list from
 * back to front. Each sorting group gathers its own members and stands as a single member in its
 * parent, so nothing from outside can slip between them. Groups refer to items and to each other
 * by index while the vectors grow.
 */
#include "engine/gfx/draw_order.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/drawable.h"
#include "engine/gfx/mask.h"
#include "engine/gfx/sorting_group.h"

namespace grelo {
namespace {

constexpr int wholeWorld = 0;

} // namespace

void DrawOrder::gather() {
    items_.clear();
    masks_.clear();
    sorted_.clear();
    groups_.resize(1);
    groups_[wholeWorld].members.clear();
    visit(world().scene(), {}, wholeWorld);
    visit(world().persistent(), {}, wholeWorld);
    // Only now are pointers to items taken, as a growing `items_` would leave them dangling.
    flatten(groups_[wholeWorld]);
}

void DrawOrder::visit(const Node& node, const Placement& parent, int group) {
    if (!node.activeSelf()) return;
    const Placement placement = parent.of(node);
    const float depth = placement.toWorld.z;
    // NaN would break the ordering that the sort relies on, so the node and its subtree are left
    // out.
    if (std::isnan(depth)) return;
    // Set before the components are read, so the node's own drawables and masks belong to the
    // group it starts.
    group = openGroup(node, depth, group);

    for (const auto& component : node.components()) {
        if (component->role() == Component::Role::Drawable) {
            const auto& drawable = static_cast<const Drawable&>(*component);
            if (!drawable.visible || drawable.color.a <= 0) continue;
            groups_[group].members.push_back({drawable.sortingOrder, depth, static_cast<int>(items_.size()), false});
            items_.push_back({&drawable, placement, node.layer, group});
        } else if (component->role() == Component::Role::Mask) {
            const auto& mask = static_cast<const Mask&>(*component);
            if (mask.enabled) masks_.push_back({placement.toWorld.apply(mask.localBounds()), node.layer, group});
        }
    }
    for (const auto& child : node.children()) visit(*child, placement, group);
}

/// The group that the node starts, or else `parent`.
int DrawOrder::openGroup(const Node& node, float depth, int parent) {
    // The first sorting group on a node counts; later ones are ignored.
    for (const auto& component : node.components()) {
        if (component->role() != Component::Role::SortingGroup) continue;
        const int group = static_cast<int>(groups_.size());
        groups_[parent].members.push_back(
            {static_cast<const SortingGroup&>(*component).sortingOrder, depth, group, true});
        groups_.push_back({parent, {}});
        return group;
    }
    return parent;
}

void DrawOrder::flatten(Group& group) {
    // Ties keep the order of the walk, so a child comes after its parent and persistent nodes
    // after the scene.
    std::stable_sort(group.members.begin(), group.members.end(), [](const Member& a, const Member& b) {
        return a.order != b.order ? a.order < b.order : a.depth > b.depth;
    });
    for (const Member& member : group.members) {
        if (member.isGroup) {
            flatten(groups_[member.index]);
        } else {
            sorted_.push_back(&items_[member.index]);
        }
    }
}

bool DrawOrder::reaches(const PlacedMask& mask, const Item& item) const {
    // Climbs from the item's group towards the world. A mask in group 1 reaches an item in group 3
    // if 3 lies within 1; a mask in the world's group reaches every item.
    int group = item.group;
    while (group != mask.group && group != wholeWorld) group = groups_[group].parent;
    return group == mask.group;
}

} // namespace grelo
