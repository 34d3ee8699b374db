#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "platform/notifications.h"

namespace grelo::platform {

/// Shows a notification through the desktop's notifier, if it has one.
void showOnDesktop(const Notification& notification);

/// Waits on a thread of its own, because no frames run while the window is minimised. Waiting notifications end with
/// the process.
class DesktopNotifications final : public Notifications {
public:
    /// `show` runs on that thread.
    explicit DesktopNotifications(std::function<void(const Notification&)> show = showOnDesktop);

    void add(const Notification& notification) override;
    void remove(int tag) override;

private:
    using Time = std::chrono::system_clock::time_point;

    void run(const std::stop_token& stop);
    void erase(int tag);

    std::function<void(const Notification&)> show_;
    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::multimap<Time, Notification> waiting_;
    std::jthread thread_;
};

} // namespace grelo::platform
