#include "platform/desktop/desktop_notifications.h"

#include <gio/gio.h>

#include "engine/io/strings.h"

namespace grelo::platform {
namespace {

using std::chrono::system_clock;

constexpr int replyTimeoutMs = 2000;
constexpr int defaultExpiry = -1;

} // namespace

void showOnDesktop(const Notification& notification) {
    g_autoptr(GDBusConnection) bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!bus) return;
    // Notifiers read the body as markup.
    g_autofree char* body = g_markup_escape_text(validUtf8(notification.text).c_str(), -1);
    GVariant* arguments = g_variant_new("(susssasa{sv}i)", "Grelo", 0u, "", validUtf8(notification.title).c_str(), body,
                                        nullptr, nullptr, defaultExpiry);
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.Notifications", "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
        "Notify", arguments, nullptr, G_DBUS_CALL_FLAGS_NONE, replyTimeoutMs, nullptr, nullptr);
    if (reply) g_variant_unref(reply);
}

DesktopNotifications::DesktopNotifications(std::function<void(const Notification&)> show)
    : show_(std::move(show)), thread_([this](const std::stop_token& stop) { run(stop); }) {}

void DesktopNotifications::add(const Notification& notification) {
    const std::lock_guard lock(mutex_);
    erase(notification.tag);
    waiting_.emplace(system_clock::now() + notification.delay, notification);
    changed_.notify_one();
}

void DesktopNotifications::remove(int tag) {
    const std::lock_guard lock(mutex_);
    erase(tag);
}

void DesktopNotifications::erase(int tag) {
    std::erase_if(waiting_, [tag](const auto& entry) { return entry.second.tag == tag; });
}

void DesktopNotifications::run(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    while (changed_.wait(lock, stop, [this] { return !waiting_.empty(); }) && !stop.stop_requested()) {
        if (const Time due = waiting_.begin()->first; due > system_clock::now()) {
            changed_.wait_until(lock, stop, due, [&] { return waiting_.empty() || waiting_.begin()->first != due; });
            continue;
        }
        const Notification next = std::move(waiting_.extract(waiting_.begin()).mapped());
        if (next.repeat.count() > 0) waiting_.emplace(system_clock::now() + next.repeat, next);
        lock.unlock();
        show_(next);
        lock.lock();
    }
}

} // namespace grelo::platform
