#include "game/friends/warehouse/friend_warehouse_confirm.h"

#include <algorithm>

#include "engine/io/text_format.h"
#include "game/core/define_names.h"
#include "game/core/text.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/data/master/item_values.h"
#include "game/home/items/name_copy.h"
#include "game/home/items/sale_lines.h"
#include "game/ui/app_manager.h"
#include "game/ui/item_grid/item_pictures.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/loading.h"
#include "game/ui/scene_switch.h"

namespace grelo {
namespace {

using namespace AppDefine;

/// The word after a crop's name; none for a rank that does not exist.
std::string rankUnit(CropRankEnum rank) {
    switch (rank) {
    case CropRankEnum::Seed: return CROP_RANK_SEED_UNIT();
    case CropRankEnum::B: return CROP_RANK_B_UNIT();
    case CropRankEnum::A: return CROP_RANK_A_UNIT();
    case CropRankEnum::S: return CROP_RANK_S_UNIT();
    default: return {};
    }
}

} // namespace

FriendWarehouseConfirm::FriendWarehouseConfirm()
    : Popup({.size = {0.40375f, 0.87291f}, .frame = "window_002_0", .depth = 5, .hidesMenu = true}) {}

void FriendWarehouseConfirm::setItem(int itemId, WarehouseKind wareKind, int itemNum, bool isLock,
                                     CropRankEnum cropRank, bool isPictureBook, ObtainableID source, int gachaId) {
    m_itemId = itemId;
    m_wareKind = wareKind;
    m_itemNum = itemNum;
    m_lockFlg = isLock;
    m_cropRank = cropRank;
    pictureBook_ = isPictureBook;
    m_currentSource = source;
    m_gachaId = gachaId;
    shortMenuActiveFlag_ = false;
}

void FriendWarehouseConfirm::setItemNonPrams(int itemId, int itemNum, bool isLock) {
    ObtainableID source = ObtainableID::None;
    int gachaId = -1;
    // Whatever the dictionary holds: the warehouse has just fetched what it lacked.
    if (const auto* entry = appManager().ItemDictionaryData.find(ItemKind::Avatar, itemId)) {
        source = static_cast<ObtainableID>(std::clamp(entry->obtainableId, -1, 2));
        if (source == ObtainableID::Gacha) gachaId = entry->gacha_id;
    }
    setItem(itemId, WarehouseKind::Avatar, itemNum, isLock, CropRankEnum::Seed, true, source, gachaId);
}

FriendWarehouseConfirm::Shown FriendWarehouseConfirm::shown() const {
    const auto& master = AppFunc::getGameData();
    switch (m_wareKind) {
    case WarehouseKind::Crop: {
        const AppCrop& crop = master.getCropData(m_itemId);
        return {crop.name + rankUnit(m_cropRank), T::_("FriendWarehouseConfirm#571", crop.explanation),
                saleItemKind(m_wareKind, m_cropRank)};
    }
    case WarehouseKind::Object: {
        const AppObject& object = master.getObjectData(m_itemId);
        return {object.name, T::_("FriendWarehouseConfirm#600", object.explanation), ItemKind::Object};
    }
    case WarehouseKind::Avatar: {
        const AppAvatar& avatar = master.getAvatarData(m_itemId);
        // An item without patterns still shows its own picture, by which the row is placed.
        return {avatar.name, pictureBook_ ? avatar.explanation : T::_("FriendWarehouseConfirm#608", avatar.explanation),
                ItemKind::Avatar, std::max(1, avatar.pattern)};
    }
    case WarehouseKind::Item: {
        const AppItem& item = master.getItemData(m_itemId);
        return {item.name, T::_("FriendWarehouseConfirm#623", item.explanation), ItemKind::Item};
    }
    case WarehouseKind::Interior: {
        const AppInterior& interior = master.getInteriorData(m_itemId);
        return {interior.name, T::_("FriendWarehouseConfirm#616", interior.explanation), ItemKind::Interior};
    }
    default: return {};
    }
}

void FriendWarehouseConfirm::InitView(const View& view) {
    const bool pictureBookAvatar = pictureBook_ && m_wareKind == WarehouseKind::Avatar;
    Shown item = shown();
    item.name = orPlaceholder(item.name, "FriendWarehouseConfirm#281");
    item.explanation = orPlaceholder(item.explanation,
                                     pictureBookAvatar ? "FriendWarehouseConfirm#352" : "FriendWarehouseConfirm#339");
    auto& name =
        view.text("nameObj", item.name, 46).bold().fitted(0.9f * view.width()).at(0.5f, 0.95f, Anchor::UpperCenter);
    addNameCopy(view, name, item.name);
    addPictures(view, item);

    if (pictureBookAvatar) {
        view.text("explainPictureBookTextObj", item.explanation, 42)
            .spaced(1.1f)
            .wrapped(0.8f * view.width())
            .at(0.505f, 0.45f);
    } else {
        // Support items have no sale line.
        if (m_wareKind != WarehouseKind::Item) {
            view.text("saleTitle", T::_("FriendWarehouseConfirm#296"), 42).at(0.15f, 0.55f, Anchor::UpperLeft);
            const std::int64_t value = CommonFunc::getItemSaleVale(item.pictureKind, m_itemId);
            view.text("saleObj", withThousands(value) + MONEY_UNIT(), 42).bold().at(0.5f, 0.48f, Anchor::UpperCenter);
        }
        view.text("explainTextObj", item.explanation, 42)
            .spaced(1.1f)
            .wrapped(0.7f * view.width())
            .at(0.15f, 0.40f, Anchor::UpperLeft);
    }
    view.button("noBtn", "button_close", bind(&FriendWarehouseConfirm::OnNo))
        .at(pictureBookAvatar ? 0.25f : 0.5f, 0.15f)
        .sound("back");
    if (pictureBookAvatar) addSource(view);
}

void FriendWarehouseConfirm::addPictures(const View& view, const Shown& item) {
    addItemPictures(view, item.pictureKind, m_itemId, item.pictures);
}

void FriendWarehouseConfirm::addSource(const View& view) {
    const char* button = nullptr;
    const char* picture = nullptr;
    const char* text = nullptr;
    switch (m_currentSource) {
    case ObtainableID::Gacha:
        button = "gachaBtn", picture = "button_gacha_picturebook", text = "FriendWarehouseConfirm#746";
        break;
    case ObtainableID::Supermarket:
        button = "nochargeBtn", picture = "button_supermarket_picturebook", text = "FriendWarehouseConfirm#753";
        break;
    case ObtainableID::DepartmentStore:
        button = "chargeBtn", picture = "button_departmentstore_picturebook", text = "FriendWarehouseConfirm#760";
        break;
    case ObtainableID::None: return;
    }
    view.button(button, picture, bind(&FriendWarehouseConfirm::OnYes)).at(0.75f, 0.15f).sound("ok");
    view.text("explainCurrentSourceTextObj", T::_("FriendWarehouseConfirm#365"), 42)
        .colored(Palette::red)
        .fitted(0.9f * view.width())
        .at(0.5f, 0.27f)
        .ChangeText(T::_(text));
}

void FriendWarehouseConfirm::OnYes() {
    CommonFunc::loadScreenIndicator(true);
    auto& next = AppFunc::getGameData();
    switch (m_currentSource) {
    case ObtainableID::DepartmentStore:
    case ObtainableID::Supermarket:
        next.m_shopKind = m_currentSource == ObtainableID::DepartmentStore ? ShopKind::Charge : ShopKind::NoCharge;
        next.m_shopTabKind = ShopTabKind::Avatar;
        break;
    case ObtainableID::Gacha: next.m_gachaKind = m_gachaId; break;
    case ObtainableID::None: return;
    }
    // The menu stays hidden while the scene changes.
    shortMenuActiveFlag_ = false;
    Hide();
    CommonFunc::changeScene(m_currentSource == ObtainableID::Gacha ? "Gacha" : "Shop", true, true);
}

void FriendWarehouseConfirm::OnNo() {
    shortMenuActiveFlag_ = true;
    Hide();
}

} // namespace grelo
