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

    /// Expires with the object, and leads to it until then.
    std::weak_ptr<const Object> lifetime() const { return life_; }
    /// Destroyed but not yet freed. What is bound to it is no longer called from then on.
    virtual bool destroyed() const { return false; }

protected:
    /// For an owner that frees the object later than it ends: handles to it read empty from here on.
    void expire() { life_.reset(); }

private:
    // Owns a byte and points at this object, so that a Callback can still ask it whether it is ending.
    std::shared_ptr<const Object> life_{std::make_shared<char>(), this};
};

[[noreturn]] void throwEmptyHandle(std::source_location where);

/// Points at an Object without owning it, and reads as empty once that is gone. Using an empty handle is a Fault.
/// `T` may be only declared wherever the handle is just stored, copied or tested.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : target_(target), life_(target ? target->lifetime() : std::weak_ptr<const Object>()) {}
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
    std::weak_ptr<const void> life_;
};

} // namespace grelo
