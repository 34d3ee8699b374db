/*
 * Lays out the shop's top page, fills it from the server and animates it. InitView makes the
 * buttons and leaves the badges hidden; fetch then starts a task that asks for products, sale and
 * banner in turn, and each reply shows or hides its own part. The reply handlers write to handles
 * that InitView sets, so the view must be built first, which is the order openPage keeps.
 */
#include "game/shop/shop_main.h"

#include <cmath>
#include <numbers>

#include "engine/scene/world.h"
#include "game/core/blink.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/data/master/item_values.h"
#include "game/menu/short_menu_func.h"
#include "game/net/command.h"
#include "game/notices/rotation_banner.h"
#include "game/shop/shop_sale.h"
#include "game/ui/app_manager.h"
#include "game/ui/destinations.h"
#include "game/ui/loading.h"
#include "game/ui/pointing_arrow.h"
#include "game/ui/scene_switch.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

/// One swing a second, a hundredth of the screen's height either way.
constexpr float kBobPeriod = 1;

// The date is tested for presence alone. Payment type 0 feeds the badge of the NoCharge door and 1
// that of the Charge door.
bool isNewFor(const ShopProduct& product, int paymentType) {
    return !product.newDttm.empty() && product.paymentType == paymentType &&
           CommonFunc::checkShopUserNeedSkill(product.itemId, product.itemKind);
}

} // namespace

ShopMain::ShopMain(ShopScreen& shop) : shop_(shop) {}

void ShopMain::InitView(const View& view) {
    AppFunc::getGameData().m_naviKind = NaviKind::ShopMain;
    // onClosed switches this back on, so the two calls must stay a pair.
    ShortMenuFunc::setReturnTimeActive(false);
    view.picture("background", "window_025").at(0.5f, 0.5f);
    // The cream board of the backdrop.
    const View shelf = view.within(view.part({0.5f, 0.483f}, {0.803f, 0.666f}));

    auto& backBtn = view.button("backBtn", "button_096", [] { goToOwnFarm(FarmType::Single); });
    backBtn.at(1, 1, Anchor::UpperRight).sound("tap");
    view.button("marriageBtn", "button_295", [] { goToFriendList(); })
        .on(backBtn, 0, 1, Anchor::UpperRight)
        .sound("tap");

    struct Door {
        const char* name;
        const char* picture;
        const char* plate;
        Action action;
    };
    // The order counts: the index gives the column, and the code below picks buttons[1] to
    // buttons[3] for the badges and the arrow.
    const Door doors[] = {
        {"gachaBtn", "button_413", "parts_120_3", [] { goToGacha(); }},
        {"chargeBtn", "button_128", "parts_120_0", bind([this] { shop_.open(ShopKind::Charge); })},
        {"nochargeBtn", "button_129", "parts_120_1", bind([this] { shop_.open(ShopKind::NoCharge); })},
        {"goldBtn", "button_130", "parts_120_2", bind([this] { shop_.open(ShopKind::Gold); })},
    };
    std::vector<Handle<GUI3DTextureBase>> buttons;
    for (int i = 0; i < 4; ++i) {
        const Door& door = doors[i];
        // The centres of four equal columns: 0.125, 0.375, 0.625 and 0.875 of the shelf's width.
        const float x = 0.125f + 0.25f * static_cast<float>(i);
        auto& button = shelf.button(door.name, door.picture, door.action).scaled(0.7f).at(x, 0.6f).sound("tap");
        // The plate gets the same action as the picture, so a tap on either opens the door.
        shelf.button(std::string(door.name) + "Explain", door.plate, door.action)
            .scaled(0.8f)
            .at(x, 0.24f)
            .sound("tap");
        buttons.emplace_back(button);
        // Only the gold door carries the sale badge. onExit releases the hold too, for a press
        // that slides off the button before it ends.
        if (i == 3) {
            button.onMouse.onDown = bind(&ShopMain::holdSaleBadge, true);
            button.onMouse.onUp = bind(&ShopMain::holdSaleBadge, false);
            button.onMouse.onExit = bind(&ShopMain::holdSaleBadge, false);
        }
    }

    sweepstakesBtn = view.button("sweepstakesBtn", "button_416",
                                 [] {
                                     AppFunc::getGameData().m_gachaKind = -1;
                                     CommonFunc::changeScene("Sweepstakes");
                                 })
                         .at(0.6f, 0.895f)
                         .sound("tap")
                         .hidden();
    // Read after the button has been placed. onStep sets the height from this fixed value each
    // frame, so the swing can't drift.
    initBtnY = sweepstakesBtn->node().position.y;
    sweepSpeechObj = view.picture("sweepSpeechObj", "sweep_speech").rightOf(*sweepstakesBtn, -6).moved(0, 24).hidden();
    sweepCanApplyNumObj = sweepSpeechObj->inside().text("sweepCanApplyNumObj", "", 45).colored(Palette::red);
    // A small bubble in two lines, so that it keeps clear of the friend button.
    sweepCanApplyNumObj->fitted(0.8f * sweepSpeechObj->width(), 0.8f * sweepSpeechObj->height()).at(0.55f, 0.5f);

    newChargeShop = shelf.picture("newChargeShop", "icon_014").on(*buttons[1], 0.85f, 0.95f).scaled(1.25f).hidden();
    newNoChargeShop = shelf.picture("newNoChargeShop", "icon_014").on(*buttons[2], 0.85f, 0.95f).scaled(1.25f).hidden();
    increasedDShop = shelf.picture("increasedDShop", "parts_172").scaled(0.6f).on(*buttons[3], 0.5f, 1.02f).hidden();
    increasedPeriodText = increasedDShop->inside().text("increasedPeriodText", "", 33);
    increasedPeriodText->fitted(0.9f * increasedDShop->width()).hidden();
    // The badge and its text each get a Blink of their own, and holdSaleBadge looks up both.
    for (Node* blinking : {&increasedDShop->node(), &increasedPeriodText->node()})
        blinking->add<Blink>(Blink::attention);

    // The arrow points at the NoCharge door. It stays off until the product reply is in, when
    // getRequestShopList checks the tutorial step.
    Node& arrow = addPointingArrow(view, buttons[2]->bounds().at({0.5f, 0.5f}), 0.75f, 100);
    arrow.setActive(false);
    tutoCursor = arrow;

    rotationBanner = &RotationBanner::Instantiate(view.node());
}

void ShopMain::onClosed() {
    // Without this, replies still on their way could be handled after the page has closed.
    fetching_.stop();
    ShortMenuFunc::setReturnTimeActive(true);
}

void ShopMain::fetch() {
    // Kept between openings within the scene.
    if (!shopSale) shopSale = &node().add<ShopSale>();
    // An earlier fetch is ended first, so that two tasks don't fill the same list and badges.
    fetching_.stop();
    fetching_ = start(fetchAll());
}

// The task waits at each co_await, so a request goes out only after the reply before it has been
// handled. The product and banner handlers test res_code themselves, while the sale request has
// its own way out to "Title".
Task ShopMain::fetchAll() {
    CommonFunc::loadScreenIndicator(true);
    getRequestShopList(co_await command("shop.get_product").acceptAll());
    const Json sale = co_await command("billing.get_sale_info").otherwise(T::_("ShopSale#132"), goTo("Title"));
    shopSale->setData(sale);
    // Has to follow setData, because the badge is drawn from the period stored there.
    setShowShopSale();
    getRequestRotationBannerInfo(co_await command("data.get_rotation_banner").acceptAll());
    CommonFunc::loadScreenIndicator(false);
    appManager().loadMaskActive(false);
}

void ShopMain::getRequestShopList(const Json& reply) {
    // Emptied before the check, so a refused reply leaves no products of an earlier fetch behind.
    shopItemAll.clear();
    // A refused list only costs the badges; the page goes on.
    if (reply["res_code"].asInt(0) != 0) return;
    if (const Json products = reply["products"]) setShopProduct(shopItemAll, products);
    if (const Json sweep = reply["sweep"]; sweep.isObject()) {
        // Without the flag the sweepstakes count as closed; without a number the one from the last
        // reply stays.
        const bool accepting = sweep["is_accept_sweep"].asBool(false);
        if (const Json count = sweep["can_apply_num"]) sweepCanApplyNum = count.asInt();
        setSweepstakesIcon(accepting, sweepCanApplyNum);
    }
    setShopNewProduct();
    const AppGameData& game = AppFunc::getGameData();
    if (tutoCursor) tutoCursor->setActive(game.m_tutorialKindId == TutorialQuestKind::Shop);
}

void ShopMain::getRequestRotationBannerInfo(const Json& reply) {
    const bool failed = reply["res_code"].asInt(0) != 0;
    // Stored before the banner is looked at, so the outcome is kept even when there is no banner.
    AppFunc::getGameData().m_requestRotationBannerFailed = failed;
    if (!rotationBanner) return;
    if (failed) return rotationBanner->setActive(false);
    rotationBanner->showReply(reply, RotationBanner::BannerPosition::TopLeft);
}

void ShopMain::setShopNewProduct() {
    // any_of is false for an empty list, so a reply without products hides both badges.
    newNoChargeShop->show(std::ranges::any_of(shopItemAll, [](const auto& p) { return isNewFor(p, 0); }));
    newChargeShop->show(std::ranges::any_of(shopItemAll, [](const auto& p) { return isNewFor(p, 1); }));
}

void ShopMain::setShowShopSale() {
    if (!increasedDShop) return;
    const bool sale = shopSale->isSale();
    increasedDShop->show(sale);
    increasedPeriodText->show(sale);
    // isSale() is true only when saleInfo holds a value, so the period may be read only under this
    // condition.
    if (sale) increasedPeriodText->ChangeText(shopSale->saleInfo->getPeriod());
}

void ShopMain::setSweepstakesIcon(bool isActive, int canApplyNum) {
    sweepstakesBtn->show(isActive);
    // With a count of 0 the button can still show, but the bubble is not touched. With 3 the
    // bubble gets its text and follows isActive.
    if (canApplyNum < 1) return;
    sweepCanApplyNumObj->ChangeText(T::_("ShopMain#770", canApplyNum));
    sweepSpeechObj->show(isActive);
}

/// While the premium-currency button is held its sale badge stands still and opaque.
void ShopMain::holdSaleBadge(bool held) {
    if (!increasedDShop) return;
    for (Node* blinking : {&increasedDShop->node(), &increasedPeriodText->node()}) {
        Blink* blink = blinking->get<Blink>();
        if (!blink) continue;
        // Stopping the blink alone would freeze the badge at whatever alpha it had reached, so a
        // hold resets the alpha as well.
        blink->alphaUpdate = !held;
        if (held) blink->resetAlpha();
    }
}

void ShopMain::onStep() {
    // The button is null until InitView has run. The clock below advances only while the page is
    // open.
    if (!isOpen() || !sweepstakesBtn) return;
    time += world().deltaTime();
    // At 0.25 seconds the sine is 1 and at 0.75 it is -1. On a view 800 high the button then
    // stands 8 units to either side of initBtnY.
    const float swing = std::sin(time / kBobPeriod * 2 * std::numbers::pi_v<float>);
    Node& button = sweepstakesBtn->node();
    button.position.y = initBtnY + View(node()).height() / 100 * swing;
}

} // namespace grelo
