#pragma once

#include "engine/scene/node.h"

namespace grelo {

class DebugMain;

/// The root of the scene "Debug", a page for developers.
class DebugBase final : public Component {
private:
    void onStart() override;
    void onStep() override;

    bool opened_ = false;
    Handle<DebugMain> debugMain;
};

} // namespace grelo
