/*
 * Shows the crop support items the player holds, one category per tab, and lets one of them be
 * used on the crop that opened the menu. A page is filled from itemList, which collect rebuilds
 * for the selected tab and fillCell then reads by index. A tap notes the item's effect in the
 * farm's batch and makes the offer, whose Yes goes back to the crop.
 */
#include "game/farm/actions/action_menu_item.h"

#include <array>

#include "engine/base/fault.h"
#include "game/core/define_names.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/farm/controller/action_batch.h"
#include "game/farm/controller/main_farm_base.h"
#include "game/farm/work/crop.h"

namespace grelo {
namespace {

using enum ItemCategoryEnum;

// Indexed by selectedTab(), so the order must be that of the tabs given in the constructor.
constexpr std::array tabCategories{CropAddGrowth, CropGuard, FixRank, GrowWorm};

std::string nameOf(ItemCategoryEnum category) {
    switch (category) {
    case CropAddGrowth: return T::_("ActionMenuItem#588");
    case CropGuard: return AppDefine::FARM_CROP_GUARD_ITEM_NAME();
    case FixRank: return T::_("ActionMenuItem#590");
    default: return T::_("ActionMenuItem#591");
    }
}

} // namespace

ActionMenuItem::ActionMenuItem(MainFarmBase& farm)
    : ActionMenu(farm, {.tabs = {{{"CropAddGrowth", "tab_057"}, "parts_000_1"},
                                 {{"CropGuard", "tab_058"}, "parts_000_0"},
                                 {{"FixRank", "tab_072"}, "parts_000_2"},
                                 {{"GrowWorm", "tab_honeyfertilizer"}, "parts_000_1"}}}) {}

void ActionMenuItem::openFor(Crop& crop) {
    openWith(crop.bind(&Crop::OnItemYes), crop.bind(&Crop::OnBackBtn));
}

std::size_t ActionMenuItem::collect() {
    const AppGameData& game = AppFunc::getGameData();
    const ItemCategoryEnum category = at(tabCategories, selectedTab());
    // The holdings are copied first, so the filter below removes rows from this list and leaves
    // the player's own data alone.
    itemList = AppFunc::getUserData().m_item;
    std::erase_if(itemList, [&](const UserItem& held) {
        return held.num <= 0 || game.getItemData(held.itemId).category != category ||
               !game.checkAppItemInterval(held.itemId);
    });
    return itemList.size();
}

void ActionMenuItem::fillCell(GUI3DTextureBase& cell, std::size_t index) {
    const UserItem& held = itemList[index];
    // Set off from the cell's centre by its width across and down, and by its height up.
    const Vec2 size = cell.size();
    // For a cell 0.8 times as wide as it is high, the second fraction is 0.5 - 0.4 + 0.1207 =
    // 0.2207. A wider cell lowers it.
    showThing(cell, ItemKind::Item, held.itemId, held.num,
              {0.5f + 0.2752f, 0.5f + (-0.5f * size.x + 0.1207f * size.y) / size.y});
    cell.onTap(bind(&ActionMenuItem::OnListTap, held.itemId));
}

std::string ActionMenuItem::emptyText() const {
    return T::_("ActionMenuItem#593", nameOf(at(tabCategories, selectedTab())));
}

void ActionMenuItem::OnListTap(int itemId) {
    const AppItem& item = AppFunc::getGameData().getItemData(itemId);
    // The effect is cast whatever the item's category is, so it is a rank only for items that fix
    // one.
    parentBase.batch.itemFixRankVal = static_cast<CropRankEnum>(item.effect);
    offer({ItemKind::Item, itemId, item.explanation, T::_("ActionMenuItem#1001")});
}

} // namespace grelo
