/*
 * Derives a drawable's world bounds from its own rectangle, and copies the look that all drawables
 * share.
 */
#include "engine/gfx/drawable.h"

#include "engine/scene/node.h"

namespace grelo {

Rect Drawable::bounds() const {
    return node().worldTransform().apply(localBounds());
}

void Drawable::copyAppearanceTo(Drawable& copy) const {
    copy.visible = visible;
    copy.color = color;
    copy.maskMode = maskMode;
    copy.sortingOrder = sortingOrder;
}

} // namespace grelo
