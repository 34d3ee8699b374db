#pragma once

#include <string>

#include "engine/gfx/drawable.h"
#include "engine/text/text_layout.h"

namespace grelo {

/// Draws a UTF-8 text. Assign the fields freely: the layout follows on the next measuring or drawing.
class Label : public Drawable {
public:
    Label() = default;
    Label(std::string first, int fontSize) : text(std::move(first)), style{.fontSize = fontSize} {}

    std::string text;
    TextStyle style;
    /// The point of the text block that lies on the node.
    Anchor anchor = Anchor::MiddleCenter;
    /// A rim around the glyphs, in units, for text over scenery. It does not count towards the bounds.
    float outlineWidth = 0;
    Color outlineColor{0.42f, 0.27f, 0.14f, 1};

    Vec2 size() const { return layout().size; }
    /// The text as the player reads it, without colour tags.
    std::string plainText() const;

    Rect localBounds() const override;
    void paint(Painter& painter) const override;

protected:
    void copyTo(Node& copy) const override;

private:
    const TextLayout& layout() const;

    mutable TextLayout layout_;
    mutable std::string laidOutText_;
    mutable TextStyle laidOutStyle_;
    /// Whether it was left out once for glyphs being made: it never is again, so that a label on the screen never
    /// blinks while it grows or its text changes.
    mutable bool waitedForGlyphs_ = false;
};

} // namespace grelo
