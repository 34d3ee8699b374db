#pragma once

#include "engine/scene/node.h"

namespace grelo {

/// The root of the scene "SandBox", an empty stage for developers with a way back to the title.
class SandBox final : public Component {
private:
    void onStart() override;
};

} // namespace grelo
