#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/base/handle.h"

namespace grelo {

/// A function together with the object whose destruction disarms it. `bindTo` and `Component::bind` make one.
template <class Function>
struct Bound {
    std::weak_ptr<const Object> owner;
    Function function;
};

/// A handler. Calling it does nothing when it is empty or its owner is gone, and it may replace or destroy itself
/// while it runs. An owner is gone from its `destroy()` on, not only once freed at the end of the frame, so that
/// nothing handed over later in that frame reaches it. Its function takes either all of `Args` or no arguments.
template <class... Args>
class Callback {
    template <class Function>
    static constexpr bool fits = std::invocable<Function&, Args...> || std::invocable<Function&>;

public:
    Callback() = default;
    Callback(std::nullptr_t) {}

    template <class Function>
    requires fits<Function> Callback(Bound<Function> bound)
        : function_(wrap(std::move(bound.function))), owner_(std::move(bound.owner)), owned_(true) {}

    /// Without an owner: for functions that capture nothing that can end before the callback does.
    template <class Function>
    requires(!std::same_as<Function, Callback> && fits<Function>) Callback(Function function)
        : function_(wrap(std::move(function))) {}

    explicit operator bool() const { return function_ && !(owned_ && ownerGone()); }

    void operator()(Args... args) const {
        if (!*this) return;
        const auto running = function_;
        (*running)(std::forward<Args>(args)...);
    }

private:
    bool ownerGone() const {
        const auto owner = owner_.lock();
        return !owner || owner->destroyed();
    }

    using Erased = std::function<void(Args...)>;

    template <class Function>
    static std::shared_ptr<Erased> wrap(Function function) {
        if constexpr (std::invocable<Function&, Args...>) {
            return std::make_shared<Erased>(std::move(function));
        } else {
            return std::make_shared<Erased>([function = std::move(function)](Args...) mutable { function(); });
        }
    }

    std::shared_ptr<Erased> function_;
    std::weak_ptr<const Object> owner_;
    bool owned_ = false;
};

using Action = Callback<>;

/// `bindTo(menu, &Menu::open, 3)` calls `menu.open(3, ...)` for as long as `menu` lives.
template <class Owner, class Method, class... Leading>
requires std::is_member_function_pointer_v<Method>
auto bindTo(Owner& owner, Method method, Leading... leading) {
    auto call = [ target = &owner, method, leading... ]<class... Rest>(
        Rest && ... rest) requires std::invocable<Method, Owner*, const Leading&..., Rest...> {
        (target->*method)(leading..., std::forward<Rest>(rest)...);
    };
    return Bound<decltype(call)>{owner.lifetime(), std::move(call)};
}

/// `bindTo(menu, [&menu] { ... })` runs the function for as long as `menu` lives.
template <class Function>
requires(!std::is_member_function_pointer_v<Function>) Bound<Function> bindTo(const Object& owner, Function function) {
    return {owner.lifetime(), std::move(function)};
}

} // namespace grelo
