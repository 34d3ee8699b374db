#pragma once

#include <map>
#include <string>

#include "engine/scene/world.h"

namespace grelo::platform {

struct AnalyticsEvent {
    std::string customerId;
    std::string name;
    std::map<std::string, std::string> values;
};

/// Takes the player's milestones. This one sends nothing anywhere.
class Analytics : public Service {
public:
    virtual void track(const AnalyticsEvent& /*event*/) {}
};

inline Analytics& analytics() {
    return world().service<Analytics>();
}

} // namespace grelo::platform
