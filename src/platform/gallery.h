#pragma once

#include <filesystem>

#include "engine/scene/world.h"

namespace grelo::platform {

/// The user's pictures.
class Gallery : public Service {
public:
    virtual std::filesystem::path folder() const;
    /// Tells the system of a new picture. A desktop's file manager finds it by itself.
    virtual void announce(const std::filesystem::path& /*file*/) {}
};

inline Gallery& gallery() {
    return world().service<Gallery>();
}

} // namespace grelo::platform
