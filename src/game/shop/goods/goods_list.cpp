/*
 * Loads the shop's products and shows those of the chosen tab, two to a line. fetch starts a
 * coroutine whose reply fills shopItemAll; setList then filters it into shopItemSort and rebuilds
 * every row. Changing the tab only filters again, while changing the shop goes through the screen.
 * Rows and taps refer to products by their index in shopItemSort, so the two have to be rebuilt
 * together. The shop and tab kinds live in the shared game data and outlast this view.
 */
#include "game/shop/goods/goods_list.h"

#include <array>

#include "engine/io/text_format.h"
#include "game/core/define_names.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/data/master/item_values.h"
#include "game/net/command.h"
#include "game/shop/goods/goods_buy_confirm.h"
#include "game/shop/goods/goods_text.h"
#include "game/ui/app_manager.h"
#include "game/ui/destinations.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/kit/tab_strip.h"
#include "game/ui/loading.h"
#include "game/ui/pointing_arrow.h"
#include "game/ui/scene_switch.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

/// The tabs from the top down.
constexpr std::array kTabs{ShopTabKind::New,      ShopTabKind::Crop,   ShopTabKind::Object,
                           ShopTabKind::Interior, ShopTabKind::Avatar, ShopTabKind::Item};
// Runs parallel to kTabs: InitView reads both with one index, so a tab added or moved there needs
// the same change here.
constexpr std::array kTabPictures{"tab_103", "tab_104", "tab_105", "tab_106", "tab_107", "tab_108"};
constexpr float kPlateWidth = 360;
// Also the height of a line in the list, from which setMove works out how far to scroll.
constexpr float kPlateHeight = 150;

// A tab that is not in kTabs gives 0, the New tab.
int tabIndex(ShopTabKind tab) {
    const auto found = std::ranges::find(kTabs, tab);
    return found == kTabs.end() ? 0 : static_cast<int>(found - kTabs.begin());
}

std::string emptyText(ShopTabKind tab) {
    switch (tab) {
    case ShopTabKind::New: return T::_("ShopGoodsList#965");
    case ShopTabKind::Crop: return T::_("ShopGoodsList#970", AppDefine::ITEM_KIND_CROP_NAME());
    case ShopTabKind::Object: return T::_("ShopGoodsList#973", AppDefine::ITEM_KIND_OBJECT_NAME());
    case ShopTabKind::Avatar: return T::_("ShopGoodsList#976", AppDefine::ITEM_KIND_AVATAR_NAME());
    case ShopTabKind::Item: return T::_("ShopGoodsList#982");
    case ShopTabKind::Interior: return T::_("ShopGoodsList#979", AppDefine::ITEM_KIND_INTERIOR_NAME());
    }
    return "";
}

// Makes the same status comparison as the confirmation's refusal, so a row with a lock is one that
// the confirmation turns down. Change the two together.
bool isLocked(const ShopProduct& product) {
    const UserStatus& user = AppFunc::player();
    const AppGameData& masters = AppFunc::getGameData();
    if (product.itemKind == ItemKind::Crop) return user.str < masters.getCropData(product.itemId).needStr;
    if (product.itemKind == ItemKind::Object) return user.inte < masters.getObjectData(product.itemId).needInte;
    return false;
}

} // namespace

ShopGoodsList::ShopGoodsList(ShopScreen& shop) : shop_(shop) {}

// Decides whether a product belongs to one pass over one tab. Sold-out products, with a buyable of
// 0, never show. The new pass takes only products with a newDttm and the other pass only those
// without, so no product passes both.
bool ShopGoodsList::calcItemFilter(const ShopProduct& product, bool newPass, ShopKind kind, ShopTabKind tab) {
    if (product.buyable == 0 || product.newDttm.empty() == newPass) return false;
    // Payment type 0 belongs to the NoCharge shop and 1 to the Charge shop; any other shop kind
    // lets both through.
    if (kind == ShopKind::NoCharge && product.paymentType != 0) return false;
    if (kind == ShopKind::Charge && product.paymentType != 1) return false;
    const ItemKind item = product.itemKind;
    // A lambda, so the skill check runs only for a product that has already matched its tab.
    const auto nearEnough = [&] { return CommonFunc::checkShopUserNeedSkill(product.itemId, item); };
    switch (tab) {
    case ShopTabKind::New: return newPass && nearEnough();
    case ShopTabKind::Crop: return item == ItemKind::Crop && nearEnough();
    case ShopTabKind::Object: return item == ItemKind::Object && nearEnough();
    case ShopTabKind::Avatar: return item == ItemKind::Avatar;
    // Takes whatever has no tab of its own, which includes CropB, CropA and CropS as well as the
    // currencies.
    case ShopTabKind::Item:
        return item != ItemKind::Crop && item != ItemKind::Object && item != ItemKind::Avatar &&
               item != ItemKind::Interior;
    case ShopTabKind::Interior: return item == ItemKind::Interior;
    }
    return true;
}

void ShopGoodsList::InitView(const View& view) {
    AppGameData& game = AppFunc::getGameData();
    const bool inGold = game.m_shopKind == ShopKind::Charge;
    game.m_naviKind = inGold ? NaviKind::ShopCharge : NaviKind::ShopNoCharge;
    // Gives each newly built view one chance to move from an empty New tab to the crops.
    onceReadFlag = false;

    view.picture("background", "window_026").at(0.5f, 0.5f);
    const Rect frame = view.part({0.4878f, 0.4953f}, {0.66379f, 0.7905f});
    list_ = view.add<Scroller>(
        "List", ScrollerStyle{.area = frame, .background = "parts_058", .markSlack = 0.7f * kPlateHeight});
    explainListText = view.text("explainListText", "", 56).at(0.4878f, 0.4953f);
    view.text("explainText", inGold ? T::_("ShopGoodsList#362") : T::_("ShopGoodsList#361"), 56).at(0.16f, 0.93f);

    std::vector<Tab> tabs;
    for (std::size_t i = 0; i < kTabs.size(); ++i) tabs.push_back({fmt::format("tab{}", i), kTabPictures[i]});
    tabs_ = view.add<TabStrip>("Tab", tabs, Vec2(frame.x, frame.yMax()), bind(&ShopGoodsList::OnTabTap), TabFlow::Down);
    tabs_->select(tabIndex(game.m_shopTabKind));

    constexpr float right = 0.91f;
    auto& backBtn = view.button("backBtn", "button_138", bind([this] { shop_.open(ShopKind::None); }));
    backBtn.at(1, 1, Anchor::UpperRight).sound("tap");
    view.button("gachaBtn", "button_cmd_002", [] { goToGacha(); }).at(right, 0.66f).sound("tap");
    // The button leads to the other shop, so its picture and target are the opposite of the shop
    // shown.
    if (inGold) {
        view.button("chargeBtn", "button_cmd_003", bind(&ShopGoodsList::switchShop, ShopKind::NoCharge))
            .at(right, 0.5f)
            .sound("tap");
    } else {
        view.button("chargeBtn", "button_cmd_004", bind(&ShopGoodsList::switchShop, ShopKind::Charge))
            .at(right, 0.5f)
            .sound("tap");
    }
    view.button("goldBtn", "button_cmd_005", bind([this] { shop_.open(ShopKind::Gold); }))
        .at(right, 0.34f)
        .sound("tap");
}

// Stops a load that is still under way, so that its reply does not go on to fill a closed list.
void ShopGoodsList::onClosed() {
    fetching_.stop();
}

// The remembered row belongs to the old shop's list and would scroll the new one to an unrelated
// place, so it is dropped before the other shop opens.
void ShopGoodsList::switchShop(ShopKind kind) {
    AppFunc::getGameData().m_shopTabKind = ShopTabKind::New;
    lastCheckIdx = -1;
    shop_.open(kind);
}

// The earlier load is stopped before a new one starts, so only the latest reply fills the list.
void ShopGoodsList::fetch() {
    fetching_.stop();
    fetching_ = start(fetchList());
}

Task ShopGoodsList::fetchList() {
    // Stays on until setList has built the rows and turns it off again.
    CommonFunc::loadScreenIndicator(true);
    const Json reply = co_await command("shop.get_product")
                           .otherwise(T::_("ShopGoodsList#1550"), [] { goToShop(ShopKind::None); })
                           .whenRefused(bind([this] {
                               // The list stays empty behind the error, and nothing more is asked for.
                               onceReadFlag = true;
                               shopItemAll.clear();
                               setList();
                           }));
    getRequestShopList(reply);
}

void ShopGoodsList::getRequestShopList(const Json& reply) {
    shopItemAll.clear();
    shopItemSort.clear();
    // A reply without products leaves both lists empty, and setList then shows the tab's empty
    // text.
    if (const Json products = reply["products"]) setShopProduct(shopItemAll, products);
    setList();
}

void ShopGoodsList::setShopSort() {
    const AppGameData& game = AppFunc::getGameData();
    shopItemSort.clear();
    // New products come first, and each pass keeps the order of the reply: from A, B (new), C an
    // ordinary tab gets B, A, C. The New tab gets B alone, because the second pass admits nothing
    // there.
    for (const bool newPass : {true, false}) {
        for (const ShopProduct& product : shopItemAll) {
            if (calcItemFilter(product, newPass, game.m_shopKind, game.m_shopTabKind)) shopItemSort.push_back(product);
        }
    }
}

void ShopGoodsList::setList() {
    // Without a view there is nothing to fill, for example when a reply comes before the list is
    // built.
    if (!list_) return;
    AppGameData& game = AppFunc::getGameData();
    list_->clear();
    setShopSort();
    // An empty New tab moves on to the crops and loads again. The flag and the changed tab both
    // keep the next reply from coming back in here, so this happens at most once for each view.
    if (game.m_shopTabKind == ShopTabKind::New && shopItemSort.empty() && !onceReadFlag) {
        onceReadFlag = true;
        game.m_shopTabKind = ShopTabKind::Crop;
        tabs_->select(tabIndex(ShopTabKind::Crop));
        return fetch();
    }
    onceReadFlag = true;
    tabs_->select(tabIndex(game.m_shopTabKind));
    // Centres the two columns: a content width of 800 leaves (800 - 720) / 2 = 40, which puts the
    // plates at 40 and 400.
    const float margin = (list_->content().width() - 2 * kPlateWidth) / 2;
    // Five products make three lines, the last with only its left plate.
    for (int i = 0; i < static_cast<int>(shopItemSort.size()); i += 2) {
        const View line = list_->append(fmt::format("line{}", i / 2), kPlateHeight);
        buildRow(i, line, margin);
        if (i + 1 < static_cast<int>(shopItemSort.size())) buildRow(i + 1, line, margin + kPlateWidth);
    }
    explainListText->ChangeText(shopItemSort.empty() ? emptyText(game.m_shopTabKind) : "");
    CommonFunc::loadScreenIndicator(false);
    appManager().loadMaskActive(false);
    // Comes last because the rows have to exist before the list can scroll to one.
    setMove();
}

// The index is bound to the plate's tap and read again in OnListTap, so it has to be the place in
// shopItemSort, not the line number.
void ShopGoodsList::buildRow(int index, const View& line, float x) {
    const ShopProduct& product = shopItemSort[index];
    // The kind is tested first because only an Item's id may be looked up among the items.
    const bool ticket = product.itemKind == ItemKind::Item &&
                        AppFunc::getGameData().getItemData(product.itemId).category == ItemCategoryEnum::PresentTicket;
    auto& plate = line.button(fmt::format("listBase{}", index), ticket ? "parts_191" : "parts_059",
                              bind(&ShopGoodsList::OnListTap, index));
    plate.atPoint(line.box().at({0, 1}) + Vec2(x, 0), Anchor::UpperLeft).silent();
    const View row = plate.inside();

    auto& picture = row.picture("imgList", "item_s").at(0.2007f, 0.5f);
    picture.sized(0.3377f * row.width(), 0.8932f * row.height());
    picture.setShopTexture(product.imagePath, product.itemKind, product.itemId, TextureSizeKind::S, 0,
                           product.imageVersion);
    row.text("nameList", product.name, 38).bold().fitted(0.6f * row.width()).at(0.6728f, 0.8623f);
    row.text("priceList", priceText(product.price, AppFunc::getGameData().m_shopKind != ShopKind::NoCharge), 38)
        .bold()
        .at(0.9601f, 0.6897f, Anchor::MiddleRight);
    // A negative owned count means that there is no number to tell, and it shows as a dash.
    row.text("possessList", product.owned < 0 ? "-" : formatText("{0:#,0}", product.owned), 38).at(0.7898f, 0.5256f);
    row.text("explainList", product.text, 30)
        .wrapped(0.95f * row.width() - 1.1f * picture.width())
        .fitted(0.95f * row.width() - 1.1f * picture.width(), 0.36f * row.height())
        .at(0.3936f, 0.4242f, Anchor::UpperLeft);
    row.picture("newList", "icon_014").on(picture, 0, 0, Anchor::LowerLeft).shown(!product.newDttm.empty());
    row.picture("lockList", "icon_037").on(picture, 0, 0, Anchor::LowerLeft).shown(isLocked(product));
    // The shop lesson points past the first seed, on the seeds' tab only.
    const AppGameData& game = AppFunc::getGameData();
    if (index == 0 && game.m_tutorialKindId == TutorialQuestKind::Shop && game.m_shopTabKind == ShopTabKind::Crop) {
        addPointingArrow(row, row.box().at({1.16f, -0.26f}));
    }
}

void ShopGoodsList::setMove() {
    if (lastCheckIdx < 1) return;
    list_->scrollTo(static_cast<float>(lastCheckIdx / 2) * kPlateHeight);
}

void ShopGoodsList::OnTabTap(int index) {
    // Forgotten even when the tapped tab is the current one, so the next reload starts at the top.
    lastCheckIdx = -1;
    const ShopTabKind tab = kTabs.at(index);
    AppGameData& game = AppFunc::getGameData();
    if (tab == game.m_shopTabKind) return;
    game.m_shopTabKind = tab;
    // Filters the products already loaded, without a new request.
    setList();
}

void ShopGoodsList::OnListTap(int index) {
    if (index < 0 || index >= static_cast<int>(shopItemSort.size())) return;
    playSE("tap");
    // Kept so that the reload after a purchase brings the player back to this row.
    lastCheckIdx = index;
    shop_.shopGoodsBuyConfirm->setInfo(index, shopItemSort[index]);
}

} // namespace grelo
