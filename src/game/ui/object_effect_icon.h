#pragma once

#include <string_view>

#include "game/data/kinds.h"
#include "game/ui/widgets/texture_widget.h"

namespace grelo::CommonFunc {

/// Puts `picture` on the upper right corner of an item's picture. It shows only for a decoration with that effect.
GUI3DTextureBase& setObjectEffectImageIcon(int id, EventKind effect, ItemKind kind, Widget& anchor,
                                           std::string_view picture);

/// Marks a crop's picture, of any rank, on its upper left corner while a harvest ranking counts that crop.
GUI3DTextureBase& setCropRankHarvestIcon(int cropId, ItemKind kind, Widget& anchor);

} // namespace grelo::CommonFunc
