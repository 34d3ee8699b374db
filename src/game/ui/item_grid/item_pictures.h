#pragma once

#include "game/ui/kit/view.h"

namespace grelo {

/// An item's pictures in an information window, one for each pattern, in a row that slides sideways once more than two
/// do not fit.
void addItemPictures(const View& window, ItemKind kind, int itemId, int pictures);

} // namespace grelo
