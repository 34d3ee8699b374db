#pragma once

#include <array>
#include <string>

#include "engine/base/callback.h"
#include "game/data/kinds.h"
#include "game/data/screen_kinds.h"
#include "game/home/items/warehouse_link.h"
#include "game/ui/kit/view.h"

namespace grelo {

/// What an item's information window shows of one held item, whoever holds it.
struct ItemCard {
    std::string name;
    std::string explanation;
    ItemKind pictureKind = ItemKind::Crop;
    int pictures = 1;
};

/// The keys in which a window words its card: each window keeps its own texts.
struct ItemCardWords {
    /// "{0}{1}", a crop's name and its rank's word, by rank (Seed, B, A, S); null puts the word after the name.
    const std::array<const char*, 4>* cropNames = nullptr;
    /// "{0}", each tab's explanation. A picture-book avatar item shows its own as it stands.
    const char *crop, *object, *avatar, *item, *interior;
    /// A gacha ticket's explanation; null where no tickets are shown.
    const char* ticket = nullptr;
    /// What stands for a name or an explanation that the master data does not know.
    const char *unknownName, *unknownExplanation, *unknownPictureBookExplanation;
    /// Above the red line that says where a picture-book item is had, and that line for the gacha, the supermarket
    /// and the department store.
    const char* sourceIntro;
    std::array<const char*, 3> sources;
};

/// The card of an item of `tab`, its empty texts filled with the placeholders. `ticket` tells a gacha ticket from
/// the support items of its tab.
ItemCard itemCard(const ItemCardWords& words, WarehouseKind tab, int itemId, CropRankEnum rank, bool pictureBook,
                  bool ticket = false);

/// The name at the top, which a long press copies, and the pictures under it.
void addItemCardTop(const View& view, const ItemCard& card, int itemId);
/// What the item sells for, under `titleKey`.
void addItemCardValue(const View& view, const ItemCard& card, int itemId, const char* titleKey);
void addItemCardExplanation(const View& view, const ItemCard& card, bool pictureBook, bool wrapped = true);
/// The button to where a picture-book item is had, which runs `onGo`, and the line that says where; nothing for
/// an item had nowhere.
void addItemCardSource(const View& view, const ItemCardWords& words, ObtainableID source, Action onGo);

/// Changes to the gacha or the shop tab where the item is had; false, and nothing done, for nowhere.
bool goToItemSource(ObtainableID source, int gachaId);

} // namespace grelo
