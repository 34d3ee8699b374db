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

/// A tap or view that a screen reports to the web analytics.
struct WebAnalyticsEvent {
    std::string category;
    std::string label;
    std::string action;
    int value = 0;
};

/// Takes the player's milestones and the screens' events. This one sends nothing anywhere.
class Analytics : public Service {
public:
    virtual void track(const AnalyticsEvent& /*event*/) {}
    virtual void trackWeb(const WebAnalyticsEvent& /*event*/) {}
};

inline Analytics& analytics() {
    return world().service<Analytics>();
}

} // namespace grelo::platform
