/*
 * Ties a component to the node under construction and to the world's task scheduler.
 */
#include "engine/scene/component.h"

#include "engine/scene/world.h"

namespace grelo {

Component::Component(Role role) : node_(world().takeConstructionSite()), role_(role) {}

bool Component::destroyed() const {
    return node_.destroyed();
}

TaskHandle Component::start(Task task) {
    startedTasks_ = true;
    return world().tasks().start(*this, std::move(task));
}

void Component::stopTasks() {
    // The flag spares components without tasks a walk through the whole list.
    if (startedTasks_) world().tasks().stopAllOf(*this);
}

} // namespace grelo
