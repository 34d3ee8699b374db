#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/callback.h"

namespace grelo {

/// One event on its way through the handlers.
class EventArg {
public:
    EventArg(std::string eventName, std::string text) : name(std::move(eventName)), data(std::move(text)) {}

    /// Only the remaining handlers of the current owner still run.
    void stopPropagation() { stopped_ = true; }
    /// No further handler runs.
    void stopImmediatePropagation() { stopped_ = locked_ = true; }

    const std::string name;
    const std::string data;

private:
    friend class EventDispatcher;

    bool stopped_ = false;
    bool locked_ = false;
};

/// What `bind` makes of a method that takes an `EventArg&`. Copies of one handler are equal.
class EventHandler {
public:
    template <class Function>
    EventHandler(Bound<Function> bound)
        : owner_(bound.owner.lock().get()), call_(std::make_shared<Callback<EventArg&>>(std::move(bound))) {}

    bool operator==(const EventHandler&) const = default;

private:
    friend class EventDispatcher;

    /// Only ever compared.
    const void* owner_;
    std::shared_ptr<Callback<EventArg&>> call_;
};

/// Calls the handlers of a named event in the order in which they were added.
class EventDispatcher {
public:
    /// A handler that is added twice runs twice.
    void addEventListener(const std::string& eventName, EventHandler handler);
    /// Removes the handler's first registration.
    void removeEventListener(const std::string& eventName, const EventHandler& handler);
    bool hasEventListener(const std::string& eventName) const { return listeners_.contains(eventName); }
    /// Handlers that are added or removed meanwhile do not change this dispatch.
    void dispatchEvent(const std::string& eventName, const std::string& data);
    void clearEvents() { listeners_.clear(); }

private:
    std::map<std::string, std::vector<EventHandler>> listeners_;
};

} // namespace grelo
