#pragma once

#include "engine/scene/component.h"

namespace grelo {

class InteriorManager;

/// The root of the scene "Interior": the player's own room, which the player furnishes. A married player switches to
/// the couple's room from the editor's bar.
class InteriorBase final : public Component {
public:
    InteriorManager& room() { return *interiorManager_; }

private:
    void onStart() override;
    void onStep() override;

    bool opened_ = false;
    Handle<InteriorManager> interiorManager_;
};

} // namespace grelo
