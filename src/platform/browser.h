#pragma once

#include <string>
#include <string_view>

#include "engine/scene/world.h"

namespace grelo::platform {

/// Opens pages outside the game.
class Browser : public Service {
public:
    /// Anything but an http or https address is refused: the system would hand it to some other program.
    bool open(std::string_view address);

private:
    virtual bool launch(const std::string& address) = 0;
};

inline Browser& browser() {
    return world().service<Browser>();
}

} // namespace grelo::platform
