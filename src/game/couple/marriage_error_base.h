#pragma once

#include "engine/scene/node.h"

namespace grelo {

/// The root of the scene "MarriageError", which stands in for a screen that opens only after the tutorial.
class MarriageErrorBase final : public Component {
public:
    MarriageErrorBase();
};

} // namespace grelo
