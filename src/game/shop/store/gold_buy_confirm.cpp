/*
 * Confirms a gold pack and follows its purchase until the new balance is shown. setInfo stores the
 * pack and price, and InitView turns them into the window. OnYes hands the purchase to
 * StorePurchase, which calls back here to reach the store session that ShopGold owns. The receipt
 * comes back from that session through setGoldBuyAndroid, and once it is accepted showSuccess
 * swaps the question for the result. The texts are picked by whether the receipt came whole or
 * signed.
 */
#include "game/shop/store/gold_buy_confirm.h"

#include "engine/base/log.h"
#include "game/core/define_names.h"
#include "game/core/files.h"
#include "game/core/staging_player.h"
#include "game/core/text.h"
#include "game/data/app_user_data.h"
#include "game/net/command.h"
#include "game/shop/shop_screen.h"
#include "game/shop/store/purchase_refusals.h"
#include "game/shop/store/shop_gold.h"
#include "game/shop/store/store_purchase.h"
#include "game/shop/store/store_session.h"
#include "game/ui/app_manager.h"
#include "game/ui/kit/confirm_popup.h"
#include "game/ui/loading.h"
#include "game/ui/messages.h"
#include "game/ui/scene_switch.h"
#include "game/ui/sound_player.h"
#include "platform/store.h"

namespace grelo {
namespace {

using AppDefine::GOLD_NAME;

// Used when a receipt can't be read, and for a refusal code to which purchaseRefusalText gives no
// text.
std::string otherText(bool wholeReceipt) {
    return T::_(wholeReceipt ? "ShopGoldBuyConfirm#693" : "ShopGoldBuyConfirm#826", GOLD_NAME());
}

// Reads the player's gold at the moment of the call, so it serves both a purchase finished in this
// window and one that arrives without it.
std::string balanceNow(bool wholeReceipt) {
    return T::_(wholeReceipt ? "ShopGoldBuyConfirm#640" : "ShopGoldBuyConfirm#773", GOLD_NAME(),
                AppFunc::player().gold);
}

} // namespace

ShopGoldBuyConfirm::ShopGoldBuyConfirm(ShopScreen& shop)
    : Popup({.size = {0.47535f, 0.87291f}, .frame = "window_008", .depth = 5, .hidesMenu = true}), shop_(shop) {}

void ShopGoldBuyConfirm::onStart() {
    purchase_ = node().add<StorePurchase>(StorePurchase::Host{
        .buy = bind([this](const std::string& productId) { shop_.shopGold->session().buy(productId); }),
        .succeeded = bind(&ShopGoldBuyConfirm::showSuccess),
        .refusalText = purchaseRefusalText,
        .otherText = otherText,
        .arrivedText = balanceNow,
    });
}

void ShopGoldBuyConfirm::setInfo(const BillingItem& item, std::string localizedPrice) {
    // InitView reads both fields, so they are stored before the window opens.
    item_ = item;
    localizedPrice_ = std::move(localizedPrice);
    open();
}

void ShopGoldBuyConfirm::InitView(const View& view) {
    auto& name = view.text("nameText", T::_("ShopGoldBuyConfirm#210"), 48)
                     .bold()
                     .fitted(0.9f * view.width())
                     .at(0.5f, 0.94f, Anchor::UpperCenter);
    auto& frame = view.picture("frame", "parts_182").sized(150, 150).at(0.5f, 0.7f);
    auto& picture = view.picture("itemImg", "item_s").sized(130, 130).on(frame);
    auto& price = view.text("priceText", T::_("ShopGoldBuyConfirm#238"), 52).bold().at(0.5f, 0.53f);
    balance_ = &view.text("balanceText", T::_("ShopGoldBuyConfirm#252", GOLD_NAME()), 52)
                    .fitted(0.9f * view.width())
                    .at(0.5f, 0.44f);

    // What the server or the store left empty keeps its placeholder.
    if (!item_.name.empty()) name.ChangeText(item_.name);
    picture.setShopTexture(item_.imagePath, ItemKind::Gold, 0, TextureSizeKind::S, 0, item_.imageVersion);
    if (!localizedPrice_.empty()) price.ChangeText(localizedPrice_);
    const std::int64_t gold = AppFunc::player().gold;
    // Shows the balance before and after the purchase: with 300 gold and a pack of 500, the text
    // gets 300 and 800.
    balance_->ChangeText(T::_("ShopGoldBuyConfirm#349", GOLD_NAME(), gold, gold + item_.gold));
    explainBefore_ = &view.text("explainText", T::_("ShopGoldBuyConfirm#265"), 52).wrapped(0.9f * view.width());
    explainBefore_->at(0.5f, 0.32f);
    explainAfter_ = &view.text("explainText2", T::_("ShopGoldBuyConfirm#275"), 52).wrapped(0.9f * view.width());
    // Both explanations share one place, so one of them stays hidden; showSuccess swaps them.
    explainAfter_->at(0.5f, 0.32f).hidden();
    noBtn_ = &view.button("noBtn", "button_023", bind(&ShopGoldBuyConfirm::OnNo)).at(0.26f, 0.1f).sound("back");
    yesBtn_ = &view.button("yesBtn", "button_022", bind(&ShopGoldBuyConfirm::OnYes)).at(0.74f, 0.1f).sound("ok");
    endBtn_ = &view.button("endBtn", "button_193", bind(&ShopGoldBuyConfirm::OnEnd)).at(0.5f, 0.1f).sound("back");
    endBtn_->hide();
}

void ShopGoldBuyConfirm::onClosed() {
    purchase_->forgetPending();
}

void ShopGoldBuyConfirm::OnNo() {
    Hide();
    // The page may be gone or closed by now. Fetching reopens its session, whose ready callback
    // rebuilds the rows.
    if (ShopGold* page = shop_.shopGold.get(); page && page->isOpen()) page->fetch();
}

void ShopGoldBuyConfirm::OnEnd() {
    Hide();
    const StagingPlayer& staging = appManager().StagingPlayerObj;
    // Starts the waiting shows only if there are some and none is on stage already.
    if (!staging.IsEmptyStagingList() && !staging.IsPlayStage()) appManager().StagingAction();
    if (ShopGold* page = shop_.shopGold.get(); page && page->isOpen()) page->fetch();
}

void ShopGoldBuyConfirm::OnYes() {
    // The billing id is kept for matching the receipt, while the product id goes to the store. An
    // earlier purchase that is still unsettled is verified first and can stop this one.
    purchase_->buy(item_.id, item_.In_App_PurchaseId);
}

void ShopGoldBuyConfirm::setGoldBuyAndroid(std::string receipt) {
    purchase_->consumed(std::move(receipt));
}

void ShopGoldBuyConfirm::showSuccess(bool wholeReceipt) {
    // Verification and its retries can outlast the window. The result then comes as a message,
    // since the buttons and texts below belong to the open window.
    if (!isOpen()) return showMessage(balanceNow(wholeReceipt));
    yesBtn_->hide();
    noBtn_->hide();
    endBtn_->show();
    explainBefore_->hide();
    explainAfter_->show();
    balance_->ChangeText(balanceNow(wholeReceipt));
}

} // namespace grelo
