#include "game/home/items/item_info_popup.h"

#include "engine/io/text_format.h"
#include "game/core/define_names.h"
#include "game/core/text.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/data/master/item_values.h"
#include "game/home/items/item_popups.h"
#include "game/home/items/name_copy.h"
#include "game/home/items/sale_lines.h"
#include "game/ui/item_grid/item_pictures.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/loading.h"

namespace grelo {
namespace {

using namespace AppDefine;

/// The ring that leads to a proposal is shown, not used, here.
constexpr int ringId = 17;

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
    pictureBook_ = false;
    currentSource_ = ObtainableID::None;
    gachaId_ = -1;
    shortMenuActiveFlag_ = false;
    open();
}

void ItemInfoPopup::setPictureBookItem(int itemId, int itemNum, ObtainableID source, int gachaId) {
    setItem(itemId, WarehouseKind::Avatar, itemNum, false, CropRankEnum::Seed, ItemKind::Avatar);
    pictureBook_ = true;
    currentSource_ = source;
    gachaId_ = source == ObtainableID::Gacha ? gachaId : -1;
    open();
}

ItemInfoPopup::Shown ItemInfoPopup::shown() const {
    const auto& master = AppFunc::getGameData();
    switch (wareKind_) {
    case WarehouseKind::Crop: {
        const AppCrop& crop = master.getCropData(itemId_);
        return {rankedCropName(itemId_, cropRank_,
                               {"myHomeWarehouseConfirm#637", "myHomeWarehouseConfirm#642",
                                "myHomeWarehouseConfirm#647", "myHomeWarehouseConfirm#652"}),
                T::_("myHomeWarehouseConfirm#632", crop.explanation), saleItemKind(wareKind_, cropRank_)};
    }
    case WarehouseKind::Object: {
        const AppObject& object = master.getObjectData(itemId_);
        return {object.name, T::_("myHomeWarehouseConfirm#661", object.explanation), ItemKind::Object};
    }
    case WarehouseKind::Avatar: {
        const AppAvatar& avatar = master.getAvatarData(itemId_);
        // An item without patterns still shows its own picture, by which the row is placed.
        return {avatar.name, pictureBook_ ? avatar.explanation : T::_("myHomeWarehouseConfirm#669", avatar.explanation),
                ItemKind::Avatar, std::max(1, avatar.pattern)};
    }
    case WarehouseKind::Item: {
        if (kind_ == ItemKind::GachaTicket)
            return {master.getGachaData(itemId_).name, T::_("myHomeWarehouseConfirm#686"), ItemKind::GachaTicket};
        const AppItem& item = master.getItemData(itemId_);
        return {item.name, T::_("myHomeWarehouseConfirm#694", item.explanation), ItemKind::Item};
    }
    case WarehouseKind::Interior: {
        const AppInterior& interior = master.getInteriorData(itemId_);
        return {interior.name, T::_("myHomeWarehouseConfirm#677", interior.explanation), ItemKind::Interior};
    }
    default: return {};
    }
}

void ItemInfoPopup::InitView(const View& view) {
    Shown item = shown();
    item.name = orPlaceholder(item.name, "myHomeWarehouseConfirm#286");
    item.explanation =
        orPlaceholder(item.explanation, pictureBook_ ? "myHomeWarehouseConfirm#382" : "myHomeWarehouseConfirm#369");
    auto& name =
        view.text("nameObj", item.name, 46).bold().fitted(0.9f * view.width()).at(0.5f, 0.95f, Anchor::UpperCenter);
    addNameCopy(view, name, item.name);
    addPictures(view, item);

    const bool ticket = wareKind_ == WarehouseKind::Item && kind_ == ItemKind::GachaTicket;
    const bool support = wareKind_ == WarehouseKind::Item && !ticket;
    const AppItem& supportItem = AppFunc::getGameData().getItemData(itemId_);
    const bool showsValue = !pictureBook_ && !ticket && (!support || (supportItem.unsalable != 1 && itemId_ != ringId));
    const bool showsCount = ticket || (support && itemId_ == ringId);

    if (showsValue) {
        view.text("saleTitle", T::_("myHomeWarehouseConfirm#317"), 42).at(0.15f, 0.55f, Anchor::UpperLeft);
        const std::int64_t value = CommonFunc::getItemSaleVale(item.pictureKind, itemId_);
        view.text("saleObj", withThousands(value) + MONEY_UNIT(), 42).bold().at(0.5f, 0.48f, Anchor::UpperCenter);
    } else if (showsCount) {
        view.text("possessionCount", POSSESS_NAME(), 42).at(0.15f, 0.55f, Anchor::UpperLeft);
        view.text("itemNumObj", T::_("myHomeWarehouseConfirm#829", itemNum_), 42)
            .bold()
            .at(0.5f, 0.48f, Anchor::UpperCenter);
    }
    if (pictureBook_) {
        view.text("explainPictureBookTextObj", item.explanation, 42)
            .spaced(1.1f)
            .wrapped(0.8f * view.width())
            .at(0.505f, 0.45f);
    } else {
        auto& explanation = view.text("explainTextObj", item.explanation, 42).at(0.15f, 0.40f, Anchor::UpperLeft);
        if (!ticket) explanation.spaced(1.1f).wrapped(0.7f * view.width());
    }
    addActions(view);
}

void ItemInfoPopup::addPictures(const View& view, const Shown& item) {
    addItemPictures(view, item.pictureKind, itemId_, item.pictures);
}

void ItemInfoPopup::addActions(const View& view) {
    view.button("noBtn", "button_close", bind(&ItemInfoPopup::OnNo)).at(0.25f, 0.15f).sound("back");
    const auto action = [&](const char* name, const char* picture) {
        view.button(name, picture, bind(&ItemInfoPopup::OnYes)).at(0.75f, 0.15f).sound("ok");
    };
    if (pictureBook_) {
        const char* route = nullptr;
        switch (currentSource_) {
        case ObtainableID::Gacha:
            action("gachaBtn", "button_gacha_picturebook");
            route = "myHomeWarehouseConfirm#846";
            break;
        case ObtainableID::Supermarket:
            action("nochargeBtn", "button_supermarket_picturebook");
            route = "myHomeWarehouseConfirm#853";
            break;
        case ObtainableID::DepartmentStore:
            action("chargeBtn", "button_departmentstore_picturebook");
            route = "myHomeWarehouseConfirm#860";
            break;
        case ObtainableID::None: break;
        }
        if (route) {
            view.text("explainCurrentSourceTextObj", T::_("myHomeWarehouseConfirm#395"), 42)
                .colored(Palette::red)
                .fitted(0.9f * view.width())
                .at(0.5f, 0.27f)
                .ChangeText(T::_(route));
        }
        return;
    }
    if (wareKind_ != WarehouseKind::Item) return action("yesBtn", "button_sell");
    if (kind_ == ItemKind::GachaTicket) return action("gachaBtn", "button_gacha_picturebook");
    if (itemId_ == ringId) return action("marriageBtn", "button_ring");
    action(AppFunc::getGameData().getItemData(itemId_).unsalable == 1 ? "useBtn" : "yesBtn",
           AppFunc::getGameData().getItemData(itemId_).unsalable == 1 ? "button_use" : "button_sell");
}

void ItemInfoPopup::OnYes() {
    CommonFunc::loadScreenIndicator(true);
    shortMenuActiveFlag_ = false;
    Hide();
    if (pictureBook_) return popups_.myWareAvatar->setItem(currentSource_, gachaId_);
    switch (wareKind_) {
    case WarehouseKind::Crop: popups_.myWareCrop->setItem(itemId_, itemNum_, false, cropRank_); break;
    case WarehouseKind::Object: popups_.myWareObj->setItem(itemId_, itemNum_, lockFlg_, CropRankEnum::Seed); break;
    case WarehouseKind::Avatar: popups_.myWareAvatar->setItem(itemId_, itemNum_, lockFlg_, CropRankEnum::Seed); break;
    case WarehouseKind::Interior:
        popups_.myWareInterior->setItem(itemId_, itemNum_, lockFlg_, CropRankEnum::Seed);
        break;
    case WarehouseKind::Item: {
        const bool ticket = kind_ == ItemKind::GachaTicket;
        if (ticket || AppFunc::getGameData().getItemData(itemId_).unsalable == 1) {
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
    shortMenuActiveFlag_ = true;
    Hide();
}

} // namespace grelo
