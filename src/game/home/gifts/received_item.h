#pragma once

#include <string>

#include "game/data/kinds.h"
#include "game/ui/kit/view.h"

namespace grelo {

/// The general wordings that a receipt's lines show until its item fills them: message keys.
struct ReceivedBlanks {
    const char* name;
    const char* count;
    const char* words;
};

/// What a receipt from the gift box or the saved valuables shows of its item: the name at the top (a long press copies
/// it), the picture in its frame with the event badges, the amount and the words that came with it. Each line
/// then shows what the item has, even when that is nothing: an empty name or message stays empty.
void addReceivedItem(const View& view, ItemKind kind, int itemId, int num, const std::string& name,
                     const std::string& words, const ReceivedBlanks& blanks);

} // namespace grelo
