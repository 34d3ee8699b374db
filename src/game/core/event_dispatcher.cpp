/*
 * Keeps a list of handlers for each event name and runs through a copy of it on dispatch.
 */
#include "game/core/event_dispatcher.h"

#include <algorithm>

namespace grelo {

void EventDispatcher::addEventListener(const std::string& eventName, EventHandler handler) {
    listeners_[eventName].push_back(std::move(handler));
}

void EventDispatcher::removeEventListener(const std::string& eventName, const EventHandler& handler) {
    // This may create an empty list for an unknown name. It is erased below, since
    // `hasEventListener` takes the mere entry for a handler.
    std::vector<EventHandler>& handlers = listeners_[eventName];
    if (const auto first = std::ranges::find(handlers, handler); first != handlers.end()) handlers.erase(first);
    if (handlers.empty()) listeners_.erase(eventName);
}

void EventDispatcher::dispatchEvent(const std::string& eventName, const std::string& data) {
    if (!hasEventListener(eventName)) return;
    const std::vector<EventHandler> handlers = listeners_.at(eventName);
    EventArg event(eventName, data);
    const void* currentOwner = nullptr;
    for (const EventHandler& handler : handlers) {
        if (event.locked_) break;
        // The owner freezes once an event is stopped. With handlers of owners A, B, A, a stop in
        // the first skips B and still runs the third.
        if (!event.stopped_) currentOwner = handler.owner_;
        if (handler.owner_ == currentOwner) (*handler.call_)(event);
    }
}

} // namespace grelo
