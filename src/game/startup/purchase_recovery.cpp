#include "game/startup/purchase_recovery.h"

#include <algorithm>
#include <array>

#include "engine/io/strings.h"
#include "game/core/app_flyer_manager.h"
#include "game/core/define_app.h"
#include "game/core/files.h"
#include "game/core/text.h"
#include "game/data/records/shop.h"
#include "game/net/command.h"
#include "game/ui/messages.h"
#include "game/ui/sound_player.h"
#include "platform/store.h"

namespace grelo {
namespace {

constexpr const char* billingItemFile = "_billingItemId";
/// Refusals that no later attempt can change.
constexpr std::array finalCodes{2, 4, 6, 10, 11, 12};

struct Receipt {
    std::string billingId;
    std::string data;
    std::string signature;
};

std::string readText(const char* file) {
    return CommonFunc::LoadBin(CommonFunc::internalPath(file));
}

std::optional<Receipt> loadReceipt() {
    const auto pieces = split(readText(platform::Store::receiptFile), ';');
    const std::string billingId = readText(billingItemFile);
    if (pieces.size() < 2 || billingId.empty()) return std::nullopt;
    return Receipt{billingId, pieces[0], pieces[1]};
}

void forgetPurchase() {
    CommonFunc::deleteUserFile(false);
}

void reportPurchase(const Json& items) {
    std::vector<GoldVerifyPrizeInfo> prizes;
    setGoldVerifyPrizeInfo(prizes, items);
    const GoldVerifyPrizeInfo first = prizes.empty() ? GoldVerifyPrizeInfo{.price = -1} : prizes.front();
    AppFlyerManager::Instance().Billing(first.price, first.productId);
}

std::string refusalText(int code) {
    switch (code) {
    case 1: return T::_("TitleBase#1933");
    case 3: return T::_("TitleBase#1942");
    case 5: return T::_("TitleBase#1951");
    default: return T::_("TitleBase#1972");
    }
}

/// The code of a refusal that is worth another attempt; nothing once the purchase is settled.
TaskOf<std::optional<int>> verify(Receipt receipt) {
    Command request = command("billing.verify").secure().acceptAll();
    request.with("id", receipt.billingId).with("data", receipt.data).with("signature", receipt.signature);
    const Json reply = co_await request;

    const int code = reply["res_code"].asInt(AppDefine::SERVER_REQ_SUCCESS);
    const bool accepted = code == AppDefine::SERVER_REQ_SUCCESS;
    if (!accepted && std::ranges::count(finalCodes, code) == 0) co_return code;
    forgetPurchase();
    if (accepted) {
        playSE("buy");
        reportPurchase(reply["items"]);
    }
    co_return std::nullopt;
}

Task showErrorAndWait(std::string text) {
    const Object waiter;
    bool closed = false;
    showError(std::move(text), bindTo(waiter, [&closed] { closed = true; }));
    co_await until([&closed] { return closed; });
}

} // namespace

Task recoverUnfinishedPurchase() {
    if (!CommonFunc::fileExists(platform::Store::receiptFile)) co_return;
    const std::optional<Receipt> receipt = loadReceipt();
    if (!receipt) co_return forgetPurchase();

    const std::optional<int> refusal = co_await verify(*receipt);
    if (!refusal) co_return;
    co_await showErrorAndWait(refusalText(*refusal));
    // A second refusal must not keep the player from the farm; the next start tries again.
    co_await verify(*receipt);
}

} // namespace grelo
