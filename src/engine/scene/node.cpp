/*
 * Keeps the scene tree: ownership, moving, copying, destruction, search and placement. A parent
 * owns its children through unique pointers, and each child points back with parent_, so both
 * sides change together in addChild and detach. Destruction takes two steps: destroy() marks the
 * node and hands it to the world, and announceDestruction() later tells its components before the
 * memory goes. World placement is not stored but worked out along the parents at each call.
 */
#include "engine/scene/node.h"

#include <algorithm>

#include "engine/base/fault.h"
#include "engine/scene/world.h"

namespace grelo {
namespace {

float worldRotation(const Node& node) {
    return node.rotation + (node.parent() ? worldRotation(*node.parent()) : 0);
}

float divideOrKeep(float value, float divisor) {
    // A parent scaled to 0 has no inverse, so the value is kept instead of becoming infinite or
    // NaN.
    return divisor == 0 ? value : value / divisor;
}

// Each one leaves the list before its destructor runs, so that it sees a sound tree.
template <class T>
void destroyFromTheBack(std::vector<std::unique_ptr<T>>& list) {
    while (!list.empty()) {
        const std::unique_ptr<T> last = std::move(list.back());
        list.pop_back();
    }
}

} // namespace

Node::~Node() {
    // Components first: their destructors may still reach into the children.
    destroyFromTheBack(components_);
    destroyFromTheBack(children_);
}

// As the destructor, in its order, but the emptied nodes are kept for `shells` to free later, children first.
void Node::strip(std::vector<std::unique_ptr<Node>>& shells) {
    destroyFromTheBack(components_);
    while (!children_.empty()) {
        std::unique_ptr<Node> last = std::move(children_.back());
        children_.pop_back();
        // The child is stripped before it is pushed, which puts everything below it into the list
        // ahead of it.
        last->strip(shells);
        shells.push_back(std::move(last));
    }
    expire();
}

Node& Node::addChild(std::string childName) {
    Node& added = *children_.emplace_back(new Node(std::move(childName)));
    added.parent_ = this;
    added.layer = layer;
    return added;
}

void Node::setParent(Node& newParent, Keep keep) {
    if (doomed_) return;
    require(parent_ != nullptr, "a root node cannot be moved");
    for (const Node* above = &newParent; above; above = above->parent_) {
        // Such a move would cut the branch off from the root and leave it owning itself.
        require(above != this, "a node cannot be put under itself");
    }

    // These follow the parent chain, so they must be read before detach() clears parent_.
    const Vec3 oldPosition = worldPosition();
    const Vec2 oldScale = worldScale();
    const float oldRotation = worldRotation(*this);
    auto self = detach();
    newParent.children_.push_back(std::move(self));
    parent_ = &newParent;
    if (keep == Keep::Local) return;

    const Vec2 parentScale = newParent.worldScale();
    // parent_ is the new parent by now, and the world values are converted to its terms. A world
    // scale of 3 under a parent scaled by 2 becomes 1.5, and a world rotation of 90 under one of
    // 30 becomes 60.
    setWorldPosition(oldPosition);
    scale = {divideOrKeep(oldScale.x, parentScale.x), divideOrKeep(oldScale.y, parentScale.y)};
    rotation = oldRotation - worldRotation(newParent);
}

std::unique_ptr<Node> Node::detach() {
    // The node must have a parent, as both callers check first.
    auto& siblings = std::exchange(parent_, nullptr)->children_;
    const auto place = std::ranges::find(siblings, this, &std::unique_ptr<Node>::get);
    // The pointer returned is the sole owner of this node, so dropping it would delete the node.
    auto self = std::move(*place);
    siblings.erase(place);
    return self;
}

Node& Node::cloneInto(Node& newParent) const {
    for (const Node* above = &newParent; above; above = above->parent_) {
        // The copy would land in the very branch being walked, changing child lists during the
        // loop over them.
        require(above != this, "a node cannot be copied into itself");
    }
    Node& copy = newParent.addChild(name + "(Clone)");
    copyContentsTo(copy);
    return copy;
}

void Node::copyContentsTo(Node& copy) const {
    copy.layer = layer;
    copy.position = position;
    copy.scale = scale;
    copy.rotation = rotation;
    copy.active_ = active_;
    // Children first, so that a component's copy can find them.
    for (const auto& each : children_) each->copyContentsTo(copy.addChild(each->name));
    for (const auto& component : components_) component->copyTo(copy);
}

void Node::destroy() {
    if (doomed_) return;
    require(parent_ != nullptr, "a root node cannot be destroyed");
    // Set on this node alone. Those below find it by walking up in destroyed() and activeInTree(),
    // since they stay attached to it.
    doomed_ = true;
    world().destroyAtEndOfFrame(detach());
}

// The loop ends because destroy() detaches the child at once.
void Node::destroyChildren() {
    while (!children_.empty()) children_.front()->destroy();
}

bool Node::destroyed() const {
    return doomed_ || (parent_ && parent_->destroyed());
}

void Node::announceDestruction() {
    // By index: a component may add to or destroy parts of its tree as it goes.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& component = *components_[i];
        // The flag is set before the call, so onDestroy runs at most once even if the announcement
        // reaches the component again. Its tasks are stopped after it.
        if (!std::exchange(component.ended_, true)) guarded([&] { component.onDestroy(); });
        component.stopTasks();
    }
    std::vector<Node*> remaining;
    for (const auto& each : children_) remaining.push_back(each.get());
    for (Node* each : remaining) {
        // A child that a handler has moved or destroyed meanwhile no longer has this parent and is
        // passed over.
        if (each->parent_ == this) each->announceDestruction();
    }
}

Node* Node::child(std::string_view childName) const {
    for (const auto& each : children_) {
        if (each->name == childName) return each.get();
    }
    return nullptr;
}

Node* Node::FindDeep(std::string_view wanted, bool includeInactive) {
    // This also covers inactive nodes above. The search below then needs to check just each
    // child's own switch.
    if (!includeInactive && !activeInTree()) return nullptr;
    return findBelow(wanted, includeInactive);
}

Node* Node::findBelow(std::string_view wanted, bool includeInactive) {
    if (name == wanted) return this;
    for (const auto& each : children_) {
        if (!includeInactive && !each->active_) continue;
        if (Node* found = each->findBelow(wanted, includeInactive)) return found;
    }
    return nullptr;
}

std::string Node::path() const {
    // The root's name is left out unless the path is the root's own: "b" under "a" under the root
    // gives "a/b".
    return parent_ && parent_->parent_ ? parent_->path() + "/" + name : name;
}

bool Node::activeInTree() const {
    for (const Node* node = this; node; node = node->parent_) {
        if (!node->active_ || node->doomed_) return false;
    }
    return true;
}

void Node::SetLayerRecursively(int newLayer) {
    layer = newLayer;
    for (const auto& each : children_) each->SetLayerRecursively(newLayer);
}

Transform Node::worldTransform() const {
    return parent_ ? parent_->worldTransform() * localTransform() : localTransform();
}

Vec3 Node::worldPosition() const {
    const Transform placed = worldTransform();
    return {placed.x, placed.y, placed.z};
}

void Node::setWorldPosition(Vec3 target) {
    const Transform toParent = parent_ ? parent_->worldTransform().inverse() : Transform();
    // The depth is shifted apart from x and y, because scale and rotation do not touch it.
    position = Vec3(toParent.apply(Vec2(target)), target.z + toParent.z);
}

Vec2 Node::worldScale() const {
    // A plain product of the scales along the tree, in which rotation plays no part.
    return parent_ ? parent_->worldScale() * scale : scale;
}

void Node::beginConstruction() {
    // Component's constructor takes its node from here, so this must be set before the component
    // is made.
    world().constructionSite_ = this;
}

void Node::adopt(std::unique_ptr<Component> component) {
    // Must precede the move, which leaves `component` empty.
    world().stepping_.emplace_back(*component);
    components_.push_back(std::move(component));
}

} // namespace grelo
