#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <source_location>

namespace grelo {

/// Anything that a Handle or a Callback can point at. It has identity, so it is neither copied nor moved.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    /// Expires with the object.
    std::weak_ptr<void> lifetime() const { return life_; }

private:
    std::shared_ptr<void> life_ = std::make_shared<char>();
};

[[noreturn]] void throwEmptyHandle(std::source_location where);

/// Points at an Object without owning it, and reads as empty once that is gone. Using an empty handle is a Fault.
/// `T` may be only declared wherever the handle is just stored, copied or tested.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : target_(target), life_(target ? target->lifetime() : std::weak_ptr<void>()) {}
    Handle(T& target) : Handle(&target) {}

    template <class Derived>
    requires(!std::same_as<Derived, T> && std::convertible_to<Derived*, T*>) Handle(const Handle<Derived>& other)
        : Handle(other.get()) {}

    T* get() const { return life_.expired() ? nullptr : target_; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &**this; }

    T& operator*() const {
        if (life_.expired()) throwEmptyHandle(std::source_location::current());
        return *target_;
    }

    bool operator==(const Handle& other) const { return get() == other.get(); }

private:
    T* target_ = nullptr;
    std::weak_ptr<void> life_;
};

} // namespace grelo
