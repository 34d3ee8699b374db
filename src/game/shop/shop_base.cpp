/*
 * Builds the shop scene and switches between its pages. onStart makes the GUI node, spawns the
 * pages under it and the pop-ups under the root, and keeps them in the handles inherited from
 * ShopScreen. The first onStep opens the page for the stored kind. Later switches go through open
 * or openTickets, which both close what is on show first.
 */
#include "game/shop/shop_base.h"

#include "engine/scene/world.h"
#include "game/data/app_game_data.h"
#include "game/menu/agreement.h"
#include "game/menu/short_menu_main.h"
#include "game/shop/goods/goods_buy_confirm.h"
#include "game/shop/goods/goods_buy_error.h"
#include "game/shop/goods/goods_buy_result.h"
#include "game/shop/goods/goods_list.h"
#include "game/shop/shop_main.h"
#include "game/shop/store/age_confirm.h"
#include "game/shop/store/gold_buy_confirm.h"
#include "game/shop/store/shop_gold.h"
#include "game/shop/store/shop_ticket.h"
#include "game/shop/store/ticket_buy_confirm.h"
#include "game/ui/app_manager.h"
#include "game/ui/loading.h"
#include "game/ui/sound_player.h"

namespace grelo {

// Behind every pop-up, and without a frame of its own.
ShopPage::ShopPage()
    : Popup({.frame = "",
             .layer = LayerName::GUI,
             .depth = 10,
             .curtain = Curtain::None,
             .entrance = Entrance::InPlace}) {}

ShopScreen* ShopScreen::current() {
    return ShopBase::current();
}

// Null outside the scene "Shop" and also when that scene has no node "Base", so callers have to
// test the result.
ShopBase* ShopBase::current() {
    if (world().sceneName() != "Shop") return nullptr;
    const Node* root = world().scene().child("Base");
    return root ? root->get<ShopBase>() : nullptr;
}

void ShopBase::onStart() {
    appManager().changeSceneFarmBGIsActive(world().sceneName());
    playBGM("marriage");
    gui_ = node().addChild("GUI");
    gui_->layer = LayerName::GUI;

    // gui_ must be set by now, because the pages are spawned under it.
    shopMain = gui_->spawn<ShopMain>("ShopMain", *this);
    shopGold = gui_->spawn<ShopGold>("ShopGold", *this);
    shopGoodsList = gui_->spawn<ShopGoodsList>("ShopGoodsList", *this);
    shopTicket = gui_->spawn<ShopTicket>("ShopTicket", *this);
    shopGoldBuyConfirm = node().spawn<ShopGoldBuyConfirm>("ShopGoldBuyConfirm", *this);
    shopGoodsBuyConfirm = node().spawn<ShopGoodsBuyConfirm>("ShopGoodsBuyConfirm", *this);
    shopGoodsBuyResult = node().spawn<ShopGoodsBuyResult>("ShopGoodsBuyResult", *this);
    shopGoodsBuyError = node().spawn<ShopGoodsBuyError>("ShopGoodsBuyError", *this);
    shopTicketBuyConfirm = node().spawn<ShopTicketBuyConfirm>("ShopTicketBuyConfirm", *this);
    // No screen asks the age yet; the pop-ups stand ready for one that does.
    shopAgeConfirm = node().spawn<ShopAgeConfirm>("ShopAgeConfirm", *this);
    shopMinorConfirm = node().spawn<ShopMinorConfirm>("ShopMinorConfirm", *this);
    agreement = node().spawn<Agreement>("Agreement");

    shortMenu = ShortMenuMain::Instantiate();
    shortMenu->setActive(true);
    CommonFunc::destroyLoadingView();
}

void ShopBase::onStep() {
    // exchange hands back the old value: false on the first frame, which goes on, and true on each
    // later one, which returns.
    if (std::exchange(opened_, true)) return;
    open(AppFunc::getGameData().m_shopKind);
}

ShopPage& ShopBase::page(ShopKind kind) const {
    switch (kind) {
    // Both goods kinds share one page object, so a switch between them closes and reopens the same
    // page.
    case ShopKind::NoCharge:
    case ShopKind::Charge: return *shopGoodsList;
    case ShopKind::Gold: return *shopGold;
    case ShopKind::None: break;
    }
    return *shopMain;
}

void ShopBase::open(ShopKind kind) {
    // Stored before openPage, so that whatever the page runs while it builds and fetches already
    // sees the new kind.
    AppFunc::getGameData().m_shopKind = kind;
    closePages();
    page(kind).openPage();
}

void ShopBase::openTickets() {
    closePages();
    shopTicket->openPage();
}

void ShopBase::closePages() {
    // Charge is left out because it gives the same page as NoCharge. The ticket page has no kind
    // and is added by hand.
    for (ShopPage* shown : {&page(ShopKind::None), &page(ShopKind::NoCharge), &page(ShopKind::Gold),
                            static_cast<ShopPage*>(&*shopTicket)}) {
        if (shown->isOpen()) shown->setActive(false);
    }
}

} // namespace grelo
