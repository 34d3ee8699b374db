/*
 * Shows one held item, or one from the picture book, with a button for what can be done with it.
 * setItem or setPictureBookItem stores what is shown, and InitView builds the card from it through
 * the item_card functions. The tab, the kind and the item's `unsalable` mark decide together
 * whether a value or a count is shown and which button appears. The buttons share OnYes, which
 * repeats that choice to open the next window, so addActions and OnYes must be changed together.
 */
#include "game/home/items/item_info_popup.h"

#include <array>

#include "game/core/define_names.h"
#include "game/core/text.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/home/items/item_card.h"
#include "game/home/items/item_popups.h"
#include "game/ui/loading.h"

namespace grelo {
namespace {

using namespace AppDefine;

/// The ring that leads to a proposal is shown, not used, here.
constexpr int ringId = 17;

// Indexed by rank: Seed, B, A, S.
constexpr std::array<const char*, 4> cropNames{"myHomeWarehouseConfirm#637", "myHomeWarehouseConfirm#642",
                                               "myHomeWarehouseConfirm#647", "myHomeWarehouseConfirm#652"};

// The texts in `sources` stand in the order gacha, supermarket, department store, as
// addItemCardSource picks them by the enum's value.
constexpr ItemCardWords words{
    .cropNames = &cropNames,
    .crop = "myHomeWarehouseConfirm#632",
    .object = "myHomeWarehouseConfirm#661",
    .avatar = "myHomeWarehouseConfirm#669",
    .item = "myHomeWarehouseConfirm#694",
    .interior = "myHomeWarehouseConfirm#677",
    .ticket = "myHomeWarehouseConfirm#686",
    .unknownName = "myHomeWarehouseConfirm#286",
    .unknownExplanation = "myHomeWarehouseConfirm#369",
    .unknownPictureBookExplanation = "myHomeWarehouseConfirm#382",
    .sourceIntro = "myHomeWarehouseConfirm#395",
    .sources = {"myHomeWarehouseConfirm#846", "myHomeWarehouseConfirm#853", "myHomeWarehouseConfirm#860"},
};

} // namespace

ItemInfoPopup::ItemInfoPopup(ItemPopups& popups)
    : Popup({.size = {0.40375f, 0.87291f}, .frame = "window_002_0", .depth = 5, .hidesMenu = true}), popups_(popups) {}

void ItemInfoPopup::setItem(int itemId, WarehouseKind tab, int itemNum, bool isLock, CropRankEnum rank, ItemKind kind) {
    itemId_ = itemId;
    wareKind_ = tab;
    itemNum_ = itemNum;
    lockFlg_ = isLock;
    cropRank_ = rank;
    kind_ = kind;
    // The picture-book fields go back to their defaults, because the same window serves both uses
    // and would otherwise keep the last source.
    pictureBook_ = false;
    currentSource_ = ObtainableID::None;
    gachaId_ = -1;
    shortMenuActiveFlag_ = false;
    open();
}

void ItemInfoPopup::setPictureBookItem(int itemId, int itemNum, ObtainableID source, int gachaId) {
    // Comes first, since it resets the three fields set below. Lock, rank and kind are fixed here,
    // as the picture book holds avatar items alone.
    setItem(itemId, WarehouseKind::Avatar, itemNum, false, CropRankEnum::Seed, ItemKind::Avatar);
    pictureBook_ = true;
    currentSource_ = source;
    // The gacha's id is kept for a gacha source only; for a shop it becomes -1, whatever was
    // passed.
    gachaId_ = source == ObtainableID::Gacha ? gachaId : -1;
    open();
}

void ItemInfoPopup::InitView(const View& view) {
    const bool ticket = wareKind_ == WarehouseKind::Item && kind_ == ItemKind::GachaTicket;
    const ItemCard card = itemCard(words, wareKind_, itemId_, cropRank_, pictureBook_, ticket);
    addItemCardTop(view, card, itemId_);

    const bool support = wareKind_ == WarehouseKind::Item && !ticket;
    // Fetched for any tab but read only when `support` is true; elsewhere `itemId_` is an id from
    // another table, and this record says nothing about the item.
    const AppItem& supportItem = AppFunc::getGameData().getItemData(itemId_);
    // A crop shows its value. A support item does so unless it is marked unsalable or is the ring,
    // which shows its count instead, as a ticket does. Another unsalable support item shows
    // neither, and nor does a picture-book item.
    const bool showsValue = !pictureBook_ && !ticket && (!support || (supportItem.unsalable != 1 && itemId_ != ringId));
    const bool showsCount = ticket || (support && itemId_ == ringId);

    if (showsValue) {
        addItemCardValue(view, card, itemId_, "myHomeWarehouseConfirm#317");
    } else if (showsCount) {
        // On its label's line, as a held count stands on every screen.
        auto& label = view.text("possessionCount", T::_("myHomeWarehouseConfirm#Held", POSSESS_NAME()), 42)
                          .at(0.15f, 0.55f, Anchor::UpperLeft);
        view.text("itemNumObj", T::_("myHomeWarehouseConfirm#829", itemNum_), 42).bold().rightOf(label);
    }
    // A ticket's explanation is left unwrapped, so its line breaks are those of the text itself.
    addItemCardExplanation(view, card, pictureBook_, !ticket);
    addActions(view);
}

void ItemInfoPopup::addActions(const View& view) {
    view.button("noBtn", "button_close", bind(&ItemInfoPopup::OnNo)).at(0.25f, 0.15f).sound("back");
    // A picture-book item gets the button to its source, or close alone when it has none.
    if (pictureBook_) return addItemCardSource(view, words, currentSource_, bind(&ItemInfoPopup::OnYes));
    const auto action = [&](const char* name, const char* picture) {
        view.button(name, picture, bind(&ItemInfoPopup::OnYes)).at(0.75f, 0.15f).sound("ok");
    };
    if (wareKind_ != WarehouseKind::Item) return action("yesBtn", "button_sell");
    // Must come before the ring's test: a ticket's id is a gacha's id, and a ticket with id 17
    // would otherwise get the ring's button.
    if (kind_ == ItemKind::GachaTicket) return action("gachaBtn", "button_gacha_picturebook");
    if (itemId_ == ringId) return action("marriageBtn", "button_ring");
    action(AppFunc::getGameData().getItemData(itemId_).unsalable == 1 ? "useBtn" : "yesBtn",
           AppFunc::getGameData().getItemData(itemId_).unsalable == 1 ? "button_use" : "button_sell");
}

void ItemInfoPopup::OnYes() {
    CommonFunc::loadScreenIndicator(true);
    shortMenuActiveFlag_ = false;
    Hide();
    // Here the avatar window receives a source and a gacha id, not an item. This comes before the
    // switch, where the Avatar tab would open it for a held item.
    if (pictureBook_) return popups_.myWareAvatar->setItem(currentSource_, gachaId_);
    switch (wareKind_) {
    // A crop passes its real rank and is given as not locked. The next three tabs pass their lock
    // and a fixed Seed, as rank matters to crops alone.
    case WarehouseKind::Crop: popups_.myWareCrop->setItem(itemId_, itemNum_, false, cropRank_); break;
    case WarehouseKind::Object: popups_.myWareObj->setItem(itemId_, itemNum_, lockFlg_, CropRankEnum::Seed); break;
    case WarehouseKind::Avatar: popups_.myWareAvatar->setItem(itemId_, itemNum_, lockFlg_, CropRankEnum::Seed); break;
    case WarehouseKind::Interior:
        popups_.myWareInterior->setItem(itemId_, itemNum_, lockFlg_, CropRankEnum::Seed);
        break;
    case WarehouseKind::Item: {
        const bool ticket = kind_ == ItemKind::GachaTicket;
        // The ticket is tested first, so a gacha's id is not looked up among the support items.
        if (ticket || AppFunc::getGameData().getItemData(itemId_).unsalable == 1) {
            // The last argument is true for a support item to be used and false for a ticket.
            popups_.myWareItem->setItem(itemId_, itemNum_, !ticket);
        } else {
            popups_.myWareItem->setSaleItem(itemId_, itemNum_);
        }
        break;
    }
    default: break;
    }
}

void ItemInfoPopup::OnNo() {
    // The opposite of OnYes: true when the window is simply closed, false when another one
    // follows.
    shortMenuActiveFlag_ = true;
    Hide();
}

} // namespace grelo
