#pragma once

#include "engine/scene/node.h"
#include "game/farm/cells/farm_layout.h"

namespace grelo {

/// Sets the root's ground up for one farm screen, and knows how far the camera may roam over it.
class BackLand final : public Component {
public:
    /// Replaces a ground that was made for another kind of farm.
    explicit BackLand(FarmLayout layout);

    /// A new ground for the selected kind of farm, under the root.
    static Node& createFarmBG();

    /// The ground's nominal rectangle.
    const Rect& bgSize() const { return bgSize_; }
    /// Where the camera may look.
    const Rect& bgScrollSize() const { return bgScrollSize_; }

    /// Shows the land of a field level, counted from 0, and sets its scroll area.
    void changeBackgroundFieldLevel(int level);
    /// Levels beyond the last count as the last.
    void setScrollSize(int level);

private:
    FarmLayout layout_;
    Rect bgSize_;
    Rect bgScrollSize_;
};

} // namespace grelo
