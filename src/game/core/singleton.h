#pragma once

#include <string>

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

/// The one component `T`, made on first use on a node that outlives the scenes. Using it after that node was
/// destroyed is a Fault. `T::typeName` names the node.
template <class T>
class PersistentSingleton final : public Service {
public:
    static T& Instance() { return *world().service<PersistentSingleton>().instance_; }

private:
    Handle<T> instance_ = world().persistent().spawn<T>(std::string("(singleton) ") + T::typeName);
};

} // namespace grelo
