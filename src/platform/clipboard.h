#pragma once

#include <string>

#include "engine/scene/world.h"

namespace grelo::platform {

/// The system's clipboard, for plain text.
class Clipboard : public Service {
public:
    virtual void setText(const std::string& text) = 0;
    virtual std::string text() const = 0;
};

inline Clipboard& clipboard() {
    return world().service<Clipboard>();
}

} // namespace grelo::platform
