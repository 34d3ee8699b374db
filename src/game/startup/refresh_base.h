#pragma once

#include "engine/scene/component.h"

namespace grelo {

/// The scene "Refresh": a detour on the way to the farm that drops the ground of another kind of farm.
/// It shows nothing but the transition picture, which is already fading in.
class RefreshBase final : public Component {
private:
    void onStart() override;
    Task enterFarmWhenCovered();
};

} // namespace grelo
