#pragma once

#include <string>

#include "game/data/kinds.h"
#include "game/ui/kit/view.h"

namespace grelo {

/// What a receipt from the gift box or the saved valuables shows of its item: the name at the top (a long press copies
/// it), the picture in its frame with the event badges, the amount and the words that came with it. `blankCount`
/// is the amount's general wording, which stands until the item's amount fills it.
void addReceivedItem(const View& view, ItemKind kind, int itemId, int num, const std::string& name,
                     const std::string& words, const std::string& blankCount);

} // namespace grelo
