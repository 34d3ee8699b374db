#pragma once

#include "engine/scene/node.h"

namespace grelo {

class DebugGachShow;
class DebugMain;

/// The root of the scene "Debug", a page for developers.
class DebugBase final : public Component {
private:
    void onStart() override;
    void onStep() override;

    bool opened_ = false;
    void replayGacha(int showId, int rare);

    Handle<DebugMain> debugMain;
    Handle<DebugGachShow> debugGachShow;
};

} // namespace grelo
