/*
 * Lays out the item part of a receipt on a window's view, and leaves the question and the buttons
 * below it to the caller, as ValuablesPopup does.
 */
#include "game/home/gifts/received_item.h"

#include "game/core/text.h"
#include "game/data/master/item_texts.h"
#include "game/home/items/name_copy.h"
#include "game/ui/object_effect_icon.h"

namespace grelo {

void addReceivedItem(const View& view, ItemKind kind, int itemId, int num, const std::string& name,
                     const std::string& words, const ReceivedBlanks& blanks) {
    auto& nameObj = view.text("nameObj", T::_(blanks.name), 46)
                        .bold()
                        .fitted(0.9f * view.width())
                        .at(0.5f, 0.95f, Anchor::UpperCenter);
    nameObj.ChangeText(name);
    // The copy gets the same string as the line, so a long press gives just what is read there.
    addNameCopy(view, nameObj, name);
    auto& frame = view.picture("frame", "parts_182").sized(150, 150).at(0.25f, 0.72f);
    auto& picture = view.item("imgObj", kind, itemId).sized(130, 130).on(frame);
    // No kind is tested here: all three badge calls run for whatever was received, and the helpers
    // decide what the picture gets.
    CommonFunc::setObjectEffectImageIcon(itemId, EventKind::ObjectHarvest, kind, picture, "button_up_001_0");
    CommonFunc::setObjectEffectImageIcon(itemId, EventKind::ObjectFAH, kind, picture, "button_stat_000_0");
    CommonFunc::setCropRankHarvestIcon(itemId, kind, picture);
    view.text("saleObj", T::_(blanks.count), 42)
        .bold()
        .fitted(0.5f * view.width())
        .at(0.45f, 0.85f, Anchor::UpperLeft)
        .ChangeText(CommonFunc::getItemNum(kind, num, itemId));
    // Starts at 0.45 of the width and wraps after another 0.45, so a long message ends at 0.9 and
    // grows downwards from its upper left corner.
    view.text("explaObj", T::_(blanks.words), 42)
        .verbatim()
        .spaced(1.1f)
        .wrapped(0.45f * view.width())
        .at(0.45f, 0.77f, Anchor::UpperLeft)
        .ChangeText(words);
}

} // namespace grelo
