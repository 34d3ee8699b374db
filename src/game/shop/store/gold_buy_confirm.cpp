#include "game/shop/store/gold_buy_confirm.h"

#include "engine/base/log.h"
#include "game/core/define_names.h"
#include "game/core/files.h"
#include "game/core/text.h"
#include "game/data/app_user_data.h"
#include "game/net/command.h"
#include "game/shop/shop_screen.h"
#include "game/shop/store/shop_gold.h"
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

/// How long the store may take to leave its receipt in its file.
constexpr float kReceiptWait = 1.5f;

const char* refusalKey(int code) {
    switch (code) {
    case 1: return "ShopGoldBuyConfirm#790";
    case 2: return "ShopGoldBuyConfirm#794";
    case 3: return "ShopGoldBuyConfirm#798";
    case 4: return "ShopGoldBuyConfirm#802";
    case 5: return "ShopGoldBuyConfirm#806";
    case 6: return "ShopGoldBuyConfirm#810";
    case 10: return "ShopGoldBuyConfirm#814";
    case 11: return "ShopGoldBuyConfirm#818";
    case 12: return "ShopGoldBuyConfirm#822";
    default: return nullptr;
    }
}

std::string balanceNow() {
    return T::_("ShopGoldBuyConfirm#773", GOLD_NAME(), AppFunc::player().gold);
}

} // namespace

ShopGoldBuyConfirm::ShopGoldBuyConfirm(ShopScreen& shop)
    : Popup({.size = {0.47535f, 0.87291f}, .frame = "window_008", .depth = 5, .hidesMenu = true}), shop_(shop) {}

void ShopGoldBuyConfirm::onStart() {
    retry_ = &node().parent()->spawn<ConfirmPopup>(
        "ShopGoldRetry", PopupStyle{.size = {0.6f, 0.6f}, .depth = 2},
        std::vector<ConfirmPopup::Line>{{.name = "explainText", .text = "", .fontSize = 44, .y = 0.68f},
                                        {.name = "questionText", .text = "", .fontSize = 44, .y = 0.42f}});
}

void ShopGoldBuyConfirm::setInfo(const BillingItem& item, std::string localizedPrice) {
    item_ = item;
    localizedPrice_ = std::move(localizedPrice);
    open();
}

void ShopGoldBuyConfirm::InitView(const View& view) {
    view.text("nameText", item_.name, 48).bold().fitted(0.9f * view.width()).at(0.5f, 0.94f, Anchor::UpperCenter);
    auto& frame = view.picture("frame", "parts_182").sized(150, 150).at(0.5f, 0.7f);
    view.picture("itemImg", "item_s")
        .sized(130, 130)
        .on(frame)
        .setShopTexture(item_.imagePath, ItemKind::Gold, 0, TextureSizeKind::S, 0, item_.imageVersion);
    view.text("priceText", localizedPrice_, 48).bold().colored(Palette::green).at(0.5f, 0.53f);
    const std::int64_t gold = AppFunc::player().gold;
    balance_ = &view.text("balanceText", T::_("ShopGoldBuyConfirm#349", GOLD_NAME(), gold, gold + item_.gold), 42)
                    .fitted(0.9f * view.width())
                    .at(0.5f, 0.44f);
    explainBefore_ = &view.text("explainText", T::_("ShopGoldBuyConfirm#265"), 44).wrapped(0.9f * view.width());
    explainBefore_->at(0.5f, 0.32f);
    explainAfter_ = &view.text("explainText2", T::_("ShopGoldBuyConfirm#275"), 44).wrapped(0.9f * view.width());
    explainAfter_->at(0.5f, 0.32f).hidden();
    noBtn_ = &view.button("noBtn", "button_023", bind(&ShopGoldBuyConfirm::OnNo)).at(0.26f, 0.1f).sound("back");
    yesBtn_ = &view.button("yesBtn", "button_022", bind(&ShopGoldBuyConfirm::OnYes)).at(0.74f, 0.1f).sound("ok");
    endBtn_ = &view.button("endBtn", "button_193", bind(&ShopGoldBuyConfirm::OnNo)).at(0.5f, 0.1f).sound("back");
    endBtn_->hide();
}

void ShopGoldBuyConfirm::onClosed() {
    buying_ = false;
}

void ShopGoldBuyConfirm::OnNo() {
    Hide();
    if (ShopGold* page = shop_.shopGold.get(); page && page->isOpen()) page->fetch();
}

void ShopGoldBuyConfirm::OnYes() {
    verifying_.stop();
    verifying_ = start(settleThenBuy());
}

Task ShopGoldBuyConfirm::settleThenBuy() {
    // A purchase that the server has not settled would be sent with the wrong id once the id file is rewritten.
    if (UnfinishedPurchase::hasReceipt()) {
        const std::optional<UnfinishedPurchase> kept = UnfinishedPurchase::load();
        if (!kept) {
            log::warn("a receipt without its billing item is dropped");
            UnfinishedPurchase::forget();
        } else {
            const Verification result = co_await verifyPurchase(*kept);
            if (!handleVerification(result, *kept)) co_return;
        }
    }
    UnfinishedPurchase::writeBillingItemId(item_.id);
    buying_ = true;
    shop_.shopGold->session().buy(item_.In_App_PurchaseId);
}

void ShopGoldBuyConfirm::setGoldBuyAndroid(std::string receipt) {
    // A purchase that this pop-up did not start, such as one that the order history brings back, belongs to the id
    // that was written for it.
    const std::optional<int> id = buying_ ? std::optional<int>(item_.id) : UnfinishedPurchase::readBillingItemId();
    buying_ = false;
    if (!id) {
        log::warn("a consumed purchase without its billing item waits for the next start");
        return;
    }
    verifying_.stop();
    verifying_ = start(verifyReceipt(std::move(receipt), *id));
}

Task ShopGoldBuyConfirm::verifyReceipt(std::string receipt, int billingId) {
    CommonFunc::loadScreenIndicator(true);
    if (receipt.empty()) {
        appManager().loadAndServerObjActive(true);
        co_await seconds(kReceiptWait);
        appManager().loadAndServerObjActive(false);
        receipt = CommonFunc::LoadBin(CommonFunc::internalPath(platform::Store::receiptFile));
        if (receipt.empty()) {
            UnfinishedPurchase::forget();
            CommonFunc::changeScene("Shop");
            co_return;
        }
    }
    const std::optional<UnfinishedPurchase> purchase = UnfinishedPurchase::fromReceipt(billingId, receipt);
    if (!purchase) {
        log::warn("an unreadable receipt waits for the next start");
        showError(T::_("ShopGoldBuyConfirm#826", GOLD_NAME()), goTo("Shop"));
        co_return;
    }
    const Verification result = co_await verifyPurchase(*purchase);
    CommonFunc::loadScreenIndicator(false);
    if (handleVerification(result, *purchase)) showSuccess();
}

bool ShopGoldBuyConfirm::handleVerification(const Verification& result, const UnfinishedPurchase& purchase) {
    if (result.accepted()) return true;
    const char* key = refusalKey(result.code);
    if (!key) {
        showError(T::_("ShopGoldBuyConfirm#826", GOLD_NAME()), goTo("Title"));
        return false;
    }
    if (result.settled) {
        showError(T::_(key), goTo("Shop"));
        return false;
    }
    // The purchase is kept for another try now, or for the next start.
    const Action again = bind([this, purchase] {
        verifying_.stop();
        verifying_ = start(verifyReceipt(purchase.data + ";" + purchase.signature, purchase.billingId));
    });
    retry_->ask({T::_(key), T::_("ShopGoldBuyConfirm#retry")}, again, goTo("Shop"));
    return false;
}

void ShopGoldBuyConfirm::showSuccess() {
    appManager().loadMaskActive(false);
    if (!isOpen()) return showMessage(balanceNow());
    yesBtn_->hide();
    noBtn_->hide();
    endBtn_->show();
    explainBefore_->hide();
    explainAfter_->show();
    balance_->ChangeText(balanceNow());
}

} // namespace grelo
