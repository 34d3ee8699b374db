#pragma once

#include "engine/scene/node.h"
#include "game/data/kinds.h"

namespace grelo {

class FarmCells;

/// The button above a fountain that tells what can be done there. It bobs while it invites a toss.
class FountainIcon final : public Component {
public:
    FountainIcon(FarmCells& cells, FountainStatus status);

private:
    void onStep() override;

    bool bobs_ = false;
    float restHeight_ = 0;
    float time_ = 0;
};

} // namespace grelo
