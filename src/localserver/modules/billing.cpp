#include "localserver/core/registry.h"
#include "localserver/modules/inventory.h"

namespace grelo::server {
namespace {

/// What the store sells, by the shop's item id.
struct GoldPack {
    int id;
    std::string_view productId;
    int gold;
};

constexpr GoldPack kGoldPacks[] = {{1, "gold_30", 30}, {2, "gold_100", 100}, {3, "gold_350", 350}};
/// The sandbox store signs every receipt so, and charges nothing.
constexpr std::string_view kSandboxSignature = "sandbox";

std::string textOf(const Json& receipt, const char* key) {
    const auto found = receipt.find(key);
    return found != receipt.end() && found->is_string() ? found->get<std::string>() : "";
}

void verifyPurchase(Call& call) {
    enum { kBadReceipt = 2, kAlreadyUsed = 4, kWrongProduct = 6 };
    const Json receipt = Json::parse(call.form.text("data"), nullptr, false);
    const std::string order = textOf(receipt, "orderId");
    require(!order.empty() && call.form.text("signature") == kSandboxSignature, kBadReceipt);

    const GoldPack* pack = std::ranges::find(kGoldPacks, call.form.integer("id"), &GoldPack::id);
    require(pack != std::end(kGoldPacks) && pack->productId == textOf(receipt, "productId"), kWrongProduct);
    require(call.db.run("INSERT OR IGNORE INTO receipts VALUES (?, ?)", {order, call.user}) == 1, kAlreadyUsed);

    give(call, call.user, {ItemKind::Gold, 0, pack->gold});
    call.reply["items"] = Json::array({{{"price", 0}, {"product_id", pack->productId}}});
}

} // namespace

void addBillingModule(Registry& registry) {
    registry.tables("CREATE TABLE IF NOT EXISTS receipts (id TEXT PRIMARY KEY, user INTEGER)");
    registry.command("billing.verify", verifyPurchase);
}

} // namespace grelo::server
