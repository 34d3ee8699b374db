#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace grelo {

namespace platform {
struct PushMessage;
}

/// The game's way to the device's local notifications.
namespace PushNotificationObject {

/// Shows a notification after `trigger` seconds, and then every `interval` seconds unless that is 0.
void setAddLocalNotice(int tag, std::string title, std::string text, int trigger, std::string soundName, int interval);
void clearLocalNotice(const std::vector<int>& tags);

} // namespace PushNotificationObject

/// Listens to the push service: hands its registration token on, and shows each message as a local notification.
class FireBaseObject final : public Component {
public:
    explicit FireBaseObject(Callback<const std::string&> setDeviceToken);

private:
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const platform::PushMessage& message);

    Callback<const std::string&> setDeviceToken_;
};

} // namespace grelo
