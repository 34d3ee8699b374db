#pragma once

#include <functional>

#include "engine/base/fault.h"
#include "engine/scene/world.h"

namespace grelo {

/// What follows once a Fault has ended a touch handler, or a task whose wait has no `onFault` of its own. The engine
/// only logs it; the game tells the player, who would otherwise be left on a screen that did nothing.
class HandlerFaults final : public Service {
public:
    std::function<void()> tell;

    void failed() {
        // What tells the player may fail too, and is not told again.
        if (tell) guarded(std::function(tell));
    }
};

inline HandlerFaults& handlerFaults() {
    return world().service<HandlerFaults>();
}

} // namespace grelo
