#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/analytics.h"
#include "platform/device_cameras.h"
#include "platform/notifications.h"
#include "platform/sharing.h"

namespace grelo::platform {

/// What the game has asked of the recording services.
class Recording final : public Service {
public:
    std::string clipboard;
    std::vector<std::string> openedAddresses;
    std::vector<SharedPost> posts;
    /// Those that wait, by tag.
    std::map<int, Notification> notifications;
    std::vector<AnalyticsEvent> events;
    std::vector<WebAnalyticsEvent> webEvents;
    std::vector<std::filesystem::path> announcedPictures;
    /// "connect", "startBuy gold_1" and so on.
    std::vector<std::string> storeCalls;
    int shutterSounds = 0;

    /// A test may fill this; each camera shows a white picture.
    std::vector<CameraDevice> cameras;
};

inline Recording& recording() {
    return world().service<Recording>();
}

} // namespace grelo::platform
