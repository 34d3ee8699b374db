/*
 * Lists the seeds the player holds, one category to a tab, and offers a tapped one for planting in
 * the field that opened the list. The base class asks for the tab's entries through collect and
 * draws them through fillCell, both of which work on itemList. A tap looks up the crop, works out
 * whether something forbids it, and passes both to offer. During the sowing lesson a cursor points
 * at the first seed and steps aside while the question is up.
 */
#include "game/farm/actions/action_menu_crop.h"

#include "game/core/define_names.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/farm/actions/batch_guide.h"
#include "game/farm/controller/main_farm_base.h"
#include "game/farm/work/field.h"

namespace grelo {
namespace {

// Names the selected tab's seeds for the empty-list text; a category without its own case gets the
// general wording.
std::string seedsOf(CropCategoryEnum category) {
    switch (category) {
    case CropCategoryEnum::Vegetable: return T::_("ActionMenuCrop#643", AppDefine::CROP_KIND_VEGETABLE());
    case CropCategoryEnum::Fruit: return T::_("ActionMenuCrop#644", AppDefine::CROP_KIND_FRUIT());
    case CropCategoryEnum::Flower: return T::_("ActionMenuCrop#645", AppDefine::CROP_KIND_FLOWER());
    case CropCategoryEnum::Couple: return T::_("ActionMenuCrop#646", AppDefine::ITEM_KIND_CROP_NAME());
    default: return T::_("ActionMenuCrop#647");
    }
}

// Gives the first obstacle found, or an empty text if the crop may be planted. The farm's kind is
// checked before the player's strength, so a couple crop on a resort farm is refused for the place
// even if the strength is short as well.
std::string cautionFor(const AppCrop& crop, FarmType farm) {
    if (farm == FarmType::Couple) {
        if (crop.farmCoupleOnly == FarmCoupleOnlyKind::Own) return T::_("ActionMenuCrop#1178");
    } else if (crop.farmCoupleOnly == FarmCoupleOnlyKind::Couple) {
        return farm == FarmType::Resort ? T::_("ActionMenuCrop#1188") : T::_("ActionMenuCrop#1168");
    }
    // Meeting the requirement exactly is enough: with needStr 12, a str of 11 is cautioned and 12
    // is not.
    if (AppFunc::getUserData().m_user.str < crop.needStr) return T::_("ActionMenuCrop#1202", AppDefine::STR_NAME());
    return {};
}

} // namespace

// The tabs stand in the order of CropCategoryEnum.
ActionMenuCrop::ActionMenuCrop(MainFarmBase& farm)
    : ActionMenu(farm, {.tabs = {{{"Vegetable", "tab_000"}, "parts_000_0"},
                                 {{"Fruit", "tab_001"}, "parts_000_1"},
                                 {{"Flower", "tab_002"}, "parts_000_2"},
                                 {{"Couple", "tab_055"}, "parts_000_4"},
                                 {{"Special", "tab_056"}, "parts_000_5"}},
                        .pagesRepeat = true}) {}

void ActionMenuCrop::openFor(Field& field) {
    openWith(field.bind(&Field::OnPlantYes), field.bind(&Field::OnBackBtn));
    addHeaderButton("treadBtn", "button_l_flat", field.bind(&Field::OnTreadBtn));
}

std::size_t ActionMenuCrop::collect() {
    const auto category = static_cast<CropCategoryEnum>(selectedTab());
    // Works on a copy, so the erasing below leaves the player's holdings untouched. Entries with
    // no seeds left are dropped too.
    itemList = AppFunc::getUserData().m_haveCrop;
    std::erase_if(itemList, [&](const UserHaveCrop& held) {
        return held.seedNum <= 0 || AppFunc::getGameData().getCropData(held.cropId).category != category;
    });
    return itemList.size();
}

void ActionMenuCrop::fillCell(GUI3DTextureBase& cell, std::size_t index) {
    const UserHaveCrop& held = itemList[index];
    showThing(cell, ItemKind::Crop, held.cropId, held.seedNum, {0.7852f, 0.085f});
    // Binds the crop's id, not its index, because collect refills itemList and an index could then
    // mean another seed.
    cell.onTap(bind(&ActionMenuCrop::OnListTap, held.cropId));
}

std::string ActionMenuCrop::emptyText() const {
    return T::_("ActionMenuCrop#649", seedsOf(static_cast<CropCategoryEnum>(selectedTab())));
}

void ActionMenuCrop::onPageShown() {
    // Forget the previous page's cursor first; the early return then leaves none for onDeclined to
    // show again.
    tutoCursor = nullptr;
    if (listBase.empty() || !isSowingLesson() || !AppFunc::getUserData().m_user.getTutorialFlg()) return;
    tutoCursor = pointAt(list->content(), *listBase.front(), {1.2f, -0.05f});
}

void ActionMenuCrop::onDeclined() {
    if (tutoCursor) tutoCursor->setActive(true);
}

void ActionMenuCrop::OnListTap(int cropId) {
    if (tutoCursor) tutoCursor->setActive(false);
    const AppCrop& crop = AppFunc::getGameData().getCropData(cropId);
    // The requirement is told even when it is 0, as the shop tells it.
    offer({ItemKind::Crop, cropId, crop.explanation,
           T::_("ActionMenuCrop#1129", AppDefine::ITEM_KIND_CROP_NAME(), AppDefine::STR_NAME(), crop.needStr),
           cautionFor(crop, parentBase.kind())});
}

} // namespace grelo
