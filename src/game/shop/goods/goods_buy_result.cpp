/*
 * Shows what was bought and leads the player on to where it is used. setInfo stores the purchase
 * and opens the popup, and InitView asks wayOn for a button name, which findWay turns into a
 * picture and a destination from one table. offersCoupleFarm decides whether a second button joins
 * the first. Closing with OnNo starts any waiting staging and reloads the goods list.
 */
#include "game/shop/goods/goods_buy_result.h"

#include "game/core/define_names.h"
#include "game/core/staging_player.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/shop/goods/goods_list.h"
#include "game/shop/goods/goods_text.h"
#include "game/shop/shop_screen.h"
#include "game/ui/app_manager.h"
#include "game/ui/destinations.h"
#include "game/ui/pointing_arrow.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

// One destination button: its name is the key that wayOn and InitView look up, and go is a plain
// function pointer, so its lambda can capture nothing.
struct Way {
    const char* name;
    const char* picture;
    void (*go)();
};

constexpr Way kWays[] = {
    {"moveBtn0", "button_221", [] { goToOwnFarm(FarmType::Single); }},
    {"moveBtn1", "button_093", [] { goToClothes(); }},
    {"moveBtn2", "button_092", [] { goToWarehouse(WarehouseKind::Item); }},
    {"moveBtn3", "button_353", [] { goToInteriorEditor(); }},
    {"moveBtn4", "button_397", [] { goToOwnFarm(FarmType::Couple); }},
    {"moveBtn5", "button_245", [] { goToFriendList(); }},
};

// Compares the characters, not the pointers. An empty name matches no entry and gives null, which
// is how InitView learns that there is no way on.
const Way* findWay(const char* name) {
    for (const Way& way : kWays) {
        if (std::string_view(way.name) == name) return &way;
    }
    return nullptr;
}

} // namespace

ShopGoodsBuyResult::ShopGoodsBuyResult(ShopScreen& shop)
    : Popup({.size = {0.47535f, 0.87291f}, .frame = "window_008", .depth = 5, .hidesMenu = true}), shop_(shop) {}

namespace {

// Looks the id up among the items, so it only makes sense for Item and ItemSet products. Both
// callers test the kind first.
bool farmItem(const ShopProduct& product) {
    switch (AppFunc::getGameData().getItemData(product.itemId).category) {
    case ItemCategoryEnum::CropGuard:
    case ItemCategoryEnum::CropAddGrowth:
    case ItemCategoryEnum::Scarecrow:
    case ItemCategoryEnum::FixRank:
    case ItemCategoryEnum::GrowWorm: return true;
    default: return false;
    }
}

} // namespace

// Crops and objects need an index of 0 or more, farm items 1 or more: at index 0 a Crop offers the
// couple farm and a scarecrow does not. A negative index offers it for nothing.
bool ShopGoodsBuyResult::offersCoupleFarm(const ShopProduct& product, int coupleIdx) {
    switch (product.itemKind) {
    case ItemKind::Crop:
    case ItemKind::CropB:
    case ItemKind::CropA:
    case ItemKind::CropS:
    case ItemKind::Object: return coupleIdx >= 0;
    case ItemKind::Item:
    case ItemKind::ItemSet: return coupleIdx >= 1 && farmItem(product);
    default: return false;
    }
}

// Each name returned has to stand in kWays, or the button is silently left out. The couple farm's
// moveBtn4 is never returned here, because it only joins another button.
const char* ShopGoodsBuyResult::wayOn(const ShopProduct& product) {
    switch (product.itemKind) {
    case ItemKind::Crop:
    case ItemKind::CropB:
    case ItemKind::CropA:
    case ItemKind::CropS:
    case ItemKind::Object: return "moveBtn0";
    case ItemKind::Avatar: return "moveBtn1";
    case ItemKind::Interior: return "moveBtn3";
    case ItemKind::Item:
    case ItemKind::ItemSet:
        // Farm items go the same way as crops and objects; only the remaining items are told apart
        // by category, and most categories have no way on.
        if (farmItem(product)) return "moveBtn0";
        switch (AppFunc::getGameData().getItemData(product.itemId).category) {
        case ItemCategoryEnum::ApRecover: return "moveBtn2";
        case ItemCategoryEnum::PresentTicket: return "moveBtn5";
        default: return "";
        }
    default: return "";
    }
}

// InitView reads all three values, so they are stored before open().
void ShopGoodsBuyResult::setInfo(int index, const ShopProduct& product, int count) {
    shopId = index;
    product_ = product;
    itmCount = count;
    open();
}

void ShopGoodsBuyResult::InitView(const View& view) {
    const ShopProduct& p = product_;
    addGoodsTop(view, p, "ShopGoodsBuyResult#229", 50, -1);
    constexpr float column = 0.42f;
    auto& itemSumPrice = view.text("itemSumPrice", T::_("ShopGoodsBuyResult#257"), 42)
                             .bold()
                             .fitted(0.55f * view.width())
                             .at(column, 0.85f, Anchor::UpperLeft);
    auto& itemCount = view.text("itemCount", T::_("ShopGoodsBuyResult#268"), 42).at(column, 0.76f, Anchor::MiddleLeft);
    addGoodsExplanation(view, p, "ShopGoodsBuyResult#280", column, 42);

    const bool inGold = AppFunc::getGameData().m_shopKind != ShopKind::NoCharge;
    // Widened before the multiplication: 300,000 times 9,999 is 2,999,700,000, more than a 32-bit
    // int holds.
    const std::int64_t sum = static_cast<std::int64_t>(p.price) * itmCount;
    itemSumPrice.ChangeText(T::_("ShopGoodsBuyResult#500", sum) +
                            (inGold ? AppDefine::GOLD_UNIT() : AppDefine::MONEY_UNIT()));
    itemCount.ChangeText(T::_("ShopGoodsBuyResult#497", itmCount));
    view.text("explainText", T::_("ShopGoodsBuyResult#292"), 48).wrapped(0.9f * view.width()).at(0.5f, 0.45f);

    // During the shop's beginner quest the player goes on to the farm; the list has no end button then.
    const bool lesson = AppFunc::getGameData().m_tutorialKindId == TutorialQuestKind::Shop;
    if (const Way* found = findWay(wayOn(p))) {
        constexpr float row = 0.25f;
        auto& button = view.button(found->name, found->picture, found->go).scaled(1.25f).at(0.73f, row).sound("tap");
        if (offersCoupleFarm(p, AppFunc::player().coupleIdx)) {
            // The two buttons are not as wide: the pair, not each centre, stands in the middle.
            const Way& couple = *findWay("moveBtn4");
            auto& left = view.button(couple.name, couple.picture, couple.go).scaled(1.25f).sound("tap");
            const float gap = 0.02f * view.width();
            // With a view 1000 wide, buttons of 200 and 160 and a gap of 20, the pair takes 380
            // and starts at 500 - 190 = 310. It ends at 690, so its middle is at 500. The first
            // button's earlier place at 0.73 is given up.
            const float start = view.at(0.5f, row).x - (left.width() + gap + button.width()) / 2;
            left.atPoint({start, view.at(0.5f, row).y}, Anchor::MiddleLeft);
            button.rightOf(left, gap);
        } else {
            view.text("moveText", T::_("ShopGoodsBuyResult#303"), 50).wrapped(0.45f * view.width()).at(0.27f, row);
        }
        const bool farmBound = p.itemKind == ItemKind::Crop || p.itemKind == ItemKind::CropB ||
                               p.itemKind == ItemKind::CropA || p.itemKind == ItemKind::CropS ||
                               p.itemKind == ItemKind::Object;
        // The arrow marks the plain farm button, and only for crops and objects. A farm item
        // bought during the lesson gets the button without the arrow.
        if (lesson && farmBound && AppFunc::player().getTutorialFlg()) {
            addPointingArrow(view, button.bounds().at({1, 0.5f}));
        }
    }
    if (!lesson) view.button("endBtn", "button_193", bind(&ShopGoodsBuyResult::OnNo)).at(0.5f, 0.09f).sound("back");
}

void ShopGoodsBuyResult::OnNo() {
    Hide();
    // The quest and level-up shows that the purchase earned wait until the result is closed.
    const StagingPlayer& staging = appManager().StagingPlayerObj;
    // Started only when something waits and nothing is playing yet, so a running show is not
    // started a second time.
    if (!staging.IsEmptyStagingList() && !staging.IsPlayStage()) appManager().StagingAction();
    // The purchase changed the owned counts and perhaps the allowance, so the rows are asked for
    // anew.
    if (shop_.shopGoodsList) shop_.shopGoodsList->fetch();
}

} // namespace grelo
