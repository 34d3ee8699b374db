#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/scene/world.h"

namespace grelo::platform {

struct PushMessage {
    /// What the sender wants shown.
    struct Alert {
        std::string title;
        std::string body;
        std::string sound;
    };

    std::string from;
    std::optional<Alert> alert;
    std::map<std::string, std::string> data;
};

/// Where a push service delivers. The desktop has none, so there only tests call these.
class PushMessaging final : public Service {
public:
    Callback<const std::string&> onToken;
    Callback<const PushMessage&> onMessage;
};

inline PushMessaging& pushMessaging() {
    return world().service<PushMessaging>();
}

} // namespace grelo::platform
