#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

#include "engine/base/callback.h"
#include "engine/base/handle.h"
#include "engine/scene/task.h"

namespace grelo {

class Node;

/// A piece of behaviour or appearance on a node, made by `Node::add`. `node()` is usable in the constructor.
/// Its life: constructor, `onStart` in its first active frame, `onStep` every active frame, `onDestroy`.
class Component : public Object {
public:
    /// Lets drawing and touch pick their components out of the tree without a dynamic cast each.
    enum class Role : std::uint8_t { Behaviour, Drawable, Mask, Clip, SortingGroup, Camera, Collider };

    Component() : Component(Role::Behaviour) {}

    Node& node() const { return node_; }
    Role role() const { return role_; }
    /// With its node, or with a node above it.
    bool destroyed() const override;

    /// Runs the task up to its first wait. It goes on while the node is hidden, and ends with this component.
    TaskHandle start(Task task);
    void stopTasks();

    /// `bind(&Shop::OnBuy, id)` is a handler that calls this component's method for as long as it lives.
    template <class Signature, class Self, class... Leading>
    auto bind(Signature Self::*method, Leading... leading) {
        return bindTo(dynamic_cast<Self&>(*this), method, std::move(leading)...);
    }

    /// The same for a lambda that captures `this`.
    template <class Function>
    requires(!std::is_member_pointer_v<Function>) auto bind(Function function) {
        return bindTo(*this, std::move(function));
    }

protected:
    explicit Component(Role role);

    virtual void onStart() {}
    /// An override must not call this one, nor `Component::onLateStep`: they switch the step off.
    virtual void onStep() { steps_ = false; }
    /// After every `onStep` and task of the frame.
    virtual void onLateStep() { lateSteps_ = false; }
    /// The node, its children and its other components still exist.
    virtual void onDestroy() {}
    /// The game goes to the background (true) or comes back (false). Hidden components hear it too.
    virtual void onPause(bool /*paused*/) {}
    /// Adds an equal component to the copy of a node. Components that do not override it are left out of copies.
    virtual void copyTo(Node& /*copy*/) const {}

private:
    friend class Node;
    friend class World;

    Node& node_;
    Role role_;
    bool started_ = false;
    bool ended_ = false;
    // Most components have no step. The default ones clear these flags, and the world stops visiting them.
    bool steps_ = true;
    bool lateSteps_ = true;
    bool startedTasks_ = false;
};

} // namespace grelo
