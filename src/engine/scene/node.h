#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/handle.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace grelo {

/// A place in the scene tree. It owns its children and components; everything else holds a Handle to it.
/// y grows upwards and a smaller z lies in front. Depths add up along the tree and are never scaled.
class Node final : public Object {
public:
    ~Node() override;

    std::string name;
    /// Decides which camera draws and touches this node. A new node takes its parent's.
    int layer = 0;

    /// Relative to the parent.
    Vec3 position{0, 0, 0};
    Vec2 scale{1, 1};
    /// Degrees, anticlockwise.
    float rotation = 0;

    // The tree

    Node* parent() const { return parent_; }
    /// Without those waiting for their destruction. Adding, moving or destroying a child changes this list.
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    Node& addChild(std::string childName);

    enum class Keep { World, Local };
    void setParent(Node& newParent, Keep keep = Keep::World);

    /// A deep copy named "<name>(Clone)", with the components that can be copied.
    Node& cloneInto(Node& newParent) const;

    /// Takes the node out of the tree at once. It and its handles stay usable until the end of the frame; what is bound
    /// to it, its components or anything under it is not called any more.
    void destroy();
    void destroyChildren();
    bool destroyed() const override;

    Node* child(std::string_view childName) const;
    /// Depth first, this node first. An inactive node, and all under it, only with `includeInactive`.
    Node* FindDeep(std::string_view wanted, bool includeInactive = false);
    /// For `FindDeep`, by a caller that looks for what may be hidden.
    static constexpr bool IncludeInactive = true;
    /// The names from the top down, joined by "/".
    std::string path() const;

    // Switches

    /// An inactive node and everything under it is not stepped, drawn, touched or found by name.
    void setActive(bool active) { active_ = active; }
    bool activeSelf() const { return active_; }
    bool activeInTree() const;
    void SetLayerRecursively(int newLayer);

    // Placement

    Transform localTransform() const { return Transform::from(position, rotation, scale); }
    Transform worldTransform() const;
    Vec3 worldPosition() const;
    void setWorldPosition(Vec3 target);
    Vec2 worldScale() const;
    /// Sets x and y and keeps the depth.
    void moveTo(Vec2 place) { position = Vec3(place, position.z); }
    void moveBy(Vec2 offset) { position += Vec3(offset, 0); }

    // Components

    template <class T, class... Args>
    T& add(Args&&... args) {
        beginConstruction();
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        adopt(std::move(component));
        return added;
    }

    /// A new child with one component.
    template <class T, class... Args>
    T& spawn(std::string childName, Args&&... args) {
        return addChild(std::move(childName)).add<T>(std::forward<Args>(args)...);
    }

    template <class T>
    T* get() const {
        for (const auto& component : components_) {
            if (auto* match = dynamic_cast<T*>(component.get())) return match;
        }
        return nullptr;
    }

    /// On this node or the nearest one above it.
    template <class T>
    T* getAbove() const {
        T* match = get<T>();
        return match || !parent_ ? match : parent_->getAbove<T>();
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    explicit Node(std::string nodeName) : name(std::move(nodeName)) {}

    void beginConstruction();
    void adopt(std::unique_ptr<Component> component);
    std::unique_ptr<Node> detach();
    void copyContentsTo(Node& copy) const;
    void announceDestruction();
    void strip(std::vector<std::unique_ptr<Node>>& shells);
    Node* findBelow(std::string_view wanted, bool includeInactive);

    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<Node>> children_;
    bool active_ = true;
    bool doomed_ = false;
};

/// Destroys the node that a handle points at, or that holds its component, and empties the handle. Empty is fine.
template <class T>
void destroy(Handle<T>& handle) {
    if (T* target = std::exchange(handle, {}).get()) {
        if constexpr (std::is_same_v<T, Node>) {
            target->destroy();
        } else {
            target->node().destroy();
        }
    }
}

} // namespace grelo
