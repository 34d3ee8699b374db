#pragma once

#include <string>

#include "engine/base/log.h"
#include "engine/scene/world.h"

namespace grelo {

/// The one `T` of this run of the game, made on first use. It ends with the world.
template <class T>
class Singleton final : public Service {
public:
    static T& Instance() { return world().service<Singleton>().value_; }

private:
    T value_{};
};

/// The one component `T`, made on first use on a node that outlives the scenes; `T::typeName` names the node. Once
/// that node has been destroyed it is nothing, with a warning, and it is not made again.
template <class T>
class PersistentSingleton final : public Service {
public:
    static T* Instance() {
        if (T* found = world().service<PersistentSingleton>().instance_.get()) return found;
        log::warn(
            "[Singleton] Instance '{}' already destroyed on application quit. Won't create again - returning null.",
            T::typeName);
        return nullptr;
    }

private:
    static Handle<T> make() {
        T& made = world().persistent().spawn<T>(std::string("(singleton) ") + T::typeName);
        log::info("[Singleton] An instance of {} is needed in the scene, so '{}' was created as a persistent node.",
                  T::typeName, made.node().name);
        return made;
    }

    Handle<T> instance_ = make();
};

} // namespace grelo
