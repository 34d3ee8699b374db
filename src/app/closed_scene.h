#pragma once

#include "engine/scene/component.h"

namespace grelo {

/// Stands in for a scene that is not open yet: a notice with a way back to the farm.
class ClosedScene final : public Component {
private:
    void onStart() override;
};

} // namespace grelo
