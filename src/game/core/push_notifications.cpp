/*
 * Turns messages from the push service into local notifications and passes the service's token to
 * a callback. A FireBaseObject hooks both handlers in its constructor. Each message is then
 * reduced to an alert, a tag and a sound, and goes out through setAddLocalNotice.
 */
#include "game/core/push_notifications.h"

#include "engine/base/log.h"
#include "engine/io/parse.h"
#include "game/core/text.h"
#include "platform/notifications.h"
#include "platform/push_messaging.h"

namespace grelo {
namespace {

// Shared by the messages that bring no readable notification_id.
constexpr int untagged = -10;
constexpr int showAfterSeconds = 1;

std::string dataOr(const platform::PushMessage& message, const char* key, std::string fallback) {
    const auto entry = message.data.find(key);
    return entry != message.data.end() ? entry->second : std::move(fallback);
}

// A message's own alert is used as it is. Without one, the title is a fixed game text and the body
// is the data's "message" entry, or empty when there is none.
platform::PushMessage::Alert alertOf(const platform::PushMessage& message) {
    if (message.alert) return *message.alert;
    return {.title = T::_("FireBaseObject#23"), .body = dataOr(message, "message", ""), .sound = "default"};
}

} // namespace

void PushNotificationObject::setAddLocalNotice(int tag, std::string title, std::string text, int trigger,
                                               std::string soundName, int interval) {
    platform::notifications().add({.tag = tag,
                                   .title = std::move(title),
                                   .text = std::move(text),
                                   .delay = std::chrono::seconds(trigger),
                                   .repeat = std::chrono::seconds(interval),
                                   .sound = std::move(soundName)});
}

void PushNotificationObject::clearLocalNotice(const std::vector<int>& tags) {
    for (const int tag : tags) {
        platform::notifications().remove(tag);
        log::debug("remove tag:{}", tag);
    }
}

FireBaseObject::FireBaseObject(Callback<const std::string&> setDeviceToken)
    : setDeviceToken_(std::move(setDeviceToken)) {
    platform::pushMessaging().onToken = bind(&FireBaseObject::OnTokenReceived);
    platform::pushMessaging().onMessage = bind(&FireBaseObject::OnMessageReceived);
}

void FireBaseObject::OnTokenReceived(const std::string& token) {
    log::debug("Received a registration token");
    setDeviceToken_(token);
}

void FireBaseObject::OnMessageReceived(const platform::PushMessage& message) {
    log::debug("Received a new message from: {}", message.from);
    const platform::PushMessage::Alert alert = alertOf(message);
    // Nothing to show: a message with neither an alert nor a "message" entry ends here.
    if (alert.body.empty()) return;
    // A notification_id of "42" gives tag 42; one that parseInt cannot read gives -10.
    const int tag = parseInt(dataOr(message, "notification_id", "")).value_or(untagged);
    // A sound_name in the data goes before the alert's own sound, and the interval of 0 means no
    // repeat.
    PushNotificationObject::setAddLocalNotice(tag, alert.title, alert.body, showAfterSeconds,
                                              dataOr(message, "sound_name", alert.sound), 0);
}

} // namespace grelo
