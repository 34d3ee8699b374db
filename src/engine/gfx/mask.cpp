/*
 * Copies a mask or clip, with its settings, onto another node.
 */
#include "engine/gfx/mask.h"

#include "engine/scene/node.h"

namespace grelo {

void Mask::copyTo(Node& copy) const {
    copy.add<Mask>(size).enabled = enabled;
}

void Clip::copyTo(Node& copy) const {
    copy.add<Clip>(area);
}

} // namespace grelo
