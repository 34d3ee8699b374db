/*
 * Builds the name, explanation and picture of an item for an information window, and draws them in
 * separate parts that the window puts together. itemCard makes the card from the master data and
 * the window's own wordings. The card then goes to the addItemCard functions, which place its top,
 * value and explanation without looking at the tab again. For picture-book items,
 * addItemCardSource adds the way to where the item is had, and goToItemSource performs that change
 * of scene.
 */
#include "game/home/items/item_card.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/io/text_format.h"
#include "game/core/define_names.h"
#include "game/core/text.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/data/master/item_values.h"
#include "game/home/items/name_copy.h"
#include "game/home/items/sale_lines.h"
#include "game/ui/item_grid/item_pictures.h"
#include "game/ui/loading.h"
#include "game/ui/scene_switch.h"
#include "game/ui/widgets/palette.h"

namespace grelo {
namespace {

// The card straight from the master data. Texts may still be empty here; itemCard fills them
// afterwards.
ItemCard plainCard(const ItemCardWords& words, WarehouseKind tab, int itemId, CropRankEnum rank, bool pictureBook,
                   bool ticket) {
    const auto& master = AppFunc::getGameData();
    switch (tab) {
    case WarehouseKind::Crop: {
        const AppCrop& crop = master.getCropData(itemId);
        // Without `cropNames` the shorter rankedCropName call words the name itself. The kind
        // comes from the tab and the rank together, so pictures and value follow the crop's rank.
        return {words.cropNames ? rankedCropName(itemId, rank, *words.cropNames) : rankedCropName(itemId, rank),
                T::_(words.crop, crop.explanation), saleItemKind(tab, rank)};
    }
    case WarehouseKind::Object: {
        const AppObject& object = master.getObjectData(itemId);
        return {object.name, T::_(words.object, object.explanation), ItemKind::Object};
    }
    case WarehouseKind::Avatar: {
        const AppAvatar& avatar = master.getAvatarData(itemId);
        // An item without patterns still shows its own picture, by which the row is placed.
        return {avatar.name, pictureBook ? avatar.explanation : T::_(words.avatar, avatar.explanation),
                ItemKind::Avatar, std::max(1, avatar.pattern)};
    }
    case WarehouseKind::Item: {
        // For a ticket `itemId` is a gacha's id, so it is looked up among the gachas. A window
        // without ticket wording goes on to the support items, whatever `ticket` says.
        if (ticket && words.ticket)
            return {master.getGachaData(itemId).name, T::_(words.ticket), ItemKind::GachaTicket};
        const AppItem& item = master.getItemData(itemId);
        return {item.name, T::_(words.item, item.explanation), ItemKind::Item};
    }
    case WarehouseKind::Interior: {
        const AppInterior& interior = master.getInteriorData(itemId);
        return {interior.name, T::_(words.interior, interior.explanation), ItemKind::Interior};
    }
    // An unknown tab gives an empty card, which itemCard turns into one with placeholder texts.
    default: return {};
    }
}

} // namespace

ItemCard itemCard(const ItemCardWords& words, WarehouseKind tab, int itemId, CropRankEnum rank, bool pictureBook,
                  bool ticket) {
    ItemCard card = plainCard(words, tab, itemId, rank, pictureBook, ticket);
    const bool pictureBookAvatar = pictureBook && tab == WarehouseKind::Avatar;
    card.name = orPlaceholder(card.name, words.unknownName);
    // An avatar item in the picture book has its own placeholder; items of other tabs share the
    // general one, even with `pictureBook` set.
    card.explanation = orPlaceholder(
        card.explanation, pictureBookAvatar ? words.unknownPictureBookExplanation : words.unknownExplanation);
    return card;
}

void addItemCardTop(const View& view, const ItemCard& card, int itemId) {
    auto& name =
        view.text("nameObj", card.name, 46).bold().fitted(0.9f * view.width()).at(0.5f, 0.95f, Anchor::UpperCenter);
    // Runs after itemCard has filled the name, so for an unknown item the placeholder is what gets
    // copied.
    addNameCopy(view, name, card.name);
    addItemPictures(view, card.pictureKind, itemId, card.pictures);
}

void addItemCardValue(const View& view, const ItemCard& card, int itemId, const char* titleKey) {
    view.text("saleTitle", T::_(titleKey), 42).at(0.15f, 0.55f, Anchor::UpperLeft);
    // Asked by the card's kind and not by the tab, because a crop's rank is contained in that
    // kind.
    const std::int64_t value = CommonFunc::getItemSaleVale(card.pictureKind, itemId);
    view.text("saleObj", withThousands(value) + AppDefine::MONEY_UNIT(), 42)
        .bold()
        .at(0.5f, 0.48f, Anchor::UpperCenter);
}

// The picture book centres its text in the window; elsewhere it hangs from the upper left.
// `wrapped` has no effect in the picture book, where the text is wrapped in any case.
void addItemCardExplanation(const View& view, const ItemCard& card, bool pictureBook, bool wrapped) {
    if (pictureBook) {
        view.text("explainPictureBookTextObj", card.explanation, 42)
            .spaced(1.1f)
            .wrapped(std::floor(0.7f * view.width()))
            .at(0.505f, 0.5f);
        return;
    }
    auto& explanation = view.text("explainTextObj", card.explanation, 42).at(0.15f, 0.40f, Anchor::UpperLeft);
    if (wrapped) explanation.spaced(1.1f).wrapped(0.7f * view.width());
}

void addItemCardSource(const View& view, const ItemCardWords& words, ObtainableID source, Action onGo) {
    const char* button = nullptr;
    const char* picture = nullptr;
    switch (source) {
    case ObtainableID::Gacha: button = "gachaBtn", picture = "button_gacha_picturebook"; break;
    case ObtainableID::Supermarket: button = "nochargeBtn", picture = "button_supermarket_picturebook"; break;
    case ObtainableID::DepartmentStore: button = "chargeBtn", picture = "button_departmentstore_picturebook"; break;
    // Leaves before anything is drawn, and so also keeps other values away from the index into
    // `sources` below.
    default: return;
    }
    view.button(button, picture, std::move(onGo)).at(0.75f, 0.15f).sound("ok");
    view.text("explainCurrentSourceTextObj", T::_(words.sourceIntro), 42)
        .colored(Palette::red)
        .fitted(0.9f * view.width())
        .at(0.5f, 0.25f)
        .ChangeText(T::_(words.sources.at(static_cast<std::size_t>(source))));
}

bool goToItemSource(ObtainableID source, int gachaId) {
    auto& next = AppFunc::getGameData();
    switch (source) {
    case ObtainableID::DepartmentStore:
    case ObtainableID::Supermarket:
        // DepartmentStore opens the Charge shop and Supermarket the NoCharge one, both at the
        // avatar tab, since the picture book lists avatar items.
        next.m_shopKind = source == ObtainableID::DepartmentStore ? ShopKind::Charge : ShopKind::NoCharge;
        next.m_shopTabKind = ShopTabKind::Avatar;
        break;
    case ObtainableID::Gacha: next.m_gachaKind = gachaId; break;
    // Must stay ahead of the loading indicator, which would otherwise come up with no scene change
    // to follow.
    default: return false;
    }
    // The choice is already in the game data by now, for the new scene to find when it starts.
    CommonFunc::loadScreenIndicator(true);
    CommonFunc::changeScene(source == ObtainableID::Gacha ? "Gacha" : "Shop", true, true);
    return true;
}

} // namespace grelo
