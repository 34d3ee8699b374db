#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/gfx/picture.h"
#include "game/ui/widgets/widget.h"

namespace grelo {

/// A whole number drawn with pictures of the ten digits. Every digit takes the width of the 0, as a quad cut from one
/// atlas would, so numbers of the same length line up in a column; a narrower picture stands centred in its place.
class NumberFontTexture final : public WidgetOf<NumberFontTexture> {
public:
    /// The pictures are `prefix` followed by the digit: "num_001_0" names num_001_00 to num_001_09.
    NumberFontTexture(Rect box, std::string_view prefix);

    /// Filled up to `digits` with zeros. Zero itself has no digit of its own, and a negative number counts as zero.
    NumberFontTexture& setInfo(std::int64_t number, int digits = -1);

    /// The drawn number's left and right edges in the parent's units, or 0 while no digit is drawn.
    float getRenderPosLeftX() const;
    float getRenderPosRightX() const;

private:
    Rect localBounds() const override;
    void setAnchor(Anchor anchor) override;

    std::vector<Picture> faces_;
    Node& row_;
    int count_ = 0;
    Vec2 pivot_{0.5f, 0.5f};
};

} // namespace grelo
