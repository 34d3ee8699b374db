#pragma once

#include <chrono>
#include <string>

#include "engine/scene/world.h"

namespace grelo::platform {

struct Notification {
    int tag = 0;
    std::string title;
    std::string text;
    std::chrono::seconds delay{0};
    /// Zero shows it once.
    std::chrono::seconds repeat{0};
    std::string sound;
};

/// Notifications that the system shows for the game, also while it is in the background.
class Notifications : public Service {
public:
    /// Replaces a waiting one with the same tag.
    virtual void add(const Notification& notification) = 0;
    virtual void remove(int tag) = 0;
};

inline Notifications& notifications() {
    return world().service<Notifications>();
}

} // namespace grelo::platform
