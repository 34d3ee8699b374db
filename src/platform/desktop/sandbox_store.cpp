#include "platform/desktop/sandbox_store.h"

#include <glib.h>

#include "engine/base/fault.h"
#include "engine/io/files.h"
#include "engine/io/folders.h"
#include "engine/io/json_writer.h"
#include "engine/io/strings.h"
#include "engine/scene/clock.h"
#include "platform/overlay/toast.h"
#include "platform/texts.h"

namespace grelo::platform {
namespace {

/// "data;sandbox", or with `whole` the data alone with the signature among its fields. The time of the purchase is in
/// milliseconds of the device's clock; the account is the one the game named, to which the receipt is paid.
std::string makeReceipt(const std::string& productId, const std::string& accountId, bool whole) {
    const std::unique_ptr<char, decltype(&g_free)> orderId(g_uuid_string_random(), g_free);
    JsonWriter data;
    data.beginObject().key("orderId").value(orderId.get()).key("productId").value(productId);
    data.key("purchaseTime").value(static_cast<std::int64_t>(deviceClock().now().time_since_epoch().count()));
    if (!accountId.empty()) data.key("buyerAccount").value(accountId);
    if (whole) data.key("signature").value("sandbox");
    data.endObject();
    return whole ? data.text() : data.text() + ";sandbox";
}

} // namespace

SandboxStore::Answer SandboxStore::answerTo(std::string_view call) {
    const std::filesystem::path file = folders().data() / answersFile;
    const std::optional<std::string> text = tryReadFile(file);
    if (!text) return Answer::Success;
    std::vector<std::string> lines = split(*text, '\n');
    for (auto line = lines.begin(); line != lines.end(); ++line) {
        const std::vector<std::string> words = split(*line, ' ');
        if (words.size() != 2 || words[0] != call) continue;
        const std::string answer = words[1];
        lines.erase(line);
        writeFile(file, join(lines, "\n"));
        if (answer == "cancel") return Answer::Cancel;
        if (answer == "failure") return Answer::Failure;
        if (answer == "silence") return Answer::Silence;
        if (answer == "receipt") return Answer::WholeReceipt;
        return Answer::Success;
    }
    return Answer::Success;
}

void SandboxStore::disconnect() {
    connected_ = false;
    outbox_.clear();
}

void SandboxStore::getPurchaseItems(const std::string& productIds) {
    if (!connected_) return;
    switch (answerTo("products")) {
    case Answer::Cancel: return post("_onBILLING_RESPONSE_NG", "products refused");
    case Answer::Failure: return post("_onBILLING_SERVICE_ERROR", "store unreachable");
    case Answer::Silence: return;
    case Answer::Success:
    case Answer::WholeReceipt: break;
    }
    std::vector<std::string> fields;
    for (const std::string& id : split(productIds, ';')) {
        if (!id.empty()) fields.insert(fields.end(), {id, id, texts::sandboxStore, texts::sandboxPrice, "0"});
    }
    post("_onBILLING_RESPONSE_OK", join(fields, ";"));
}

void SandboxStore::getOrderHistory() {
    if (!connected_) return;
    switch (answerTo("history")) {
    case Answer::Cancel: return post("_onBILLING_RESPONSE_NG_RES", "history refused");
    case Answer::Failure: return post("_onBILLING_SERVICE_ERROR_RES", "store unreachable");
    case Answer::Silence: return;
    case Answer::Success:
    case Answer::WholeReceipt: break;
    }
    for (Order& order : orders_) {
        if (!order.consumed) consume(order);
    }
}

void SandboxStore::startBuy(const std::string& productId, const std::string& accountId) {
    if (!connected_) return;
    if (productId.empty() || productId.find(';') != std::string::npos) {
        return post("_onBILLING_RESPONSE_NG_BUY", "no such product");
    }
    const Answer answer = answerTo("buy");
    switch (answer) {
    case Answer::Cancel: return post("_onBILLING_RESPONSE_NG_BUY", "cancelled");
    case Answer::Failure: return post("_onBILLING_SERVICE_ERROR_BUY", "store unreachable");
    case Answer::Silence: return;
    case Answer::Success:
    case Answer::WholeReceipt: break;
    }
    const std::string receipt = makeReceipt(productId, accountId, answer == Answer::WholeReceipt);
    try {
        writeFile(folders().data() / receiptFile, receipt);
    } catch (const Fault& fault) {
        return post("_onBILLING_SERVICE_ERROR_BUY", fault.what());
    }
    // The purchase is about to change the status bar's figures, so the notice keeps clear of them.
    showToast(texts::sandboxPurchase, ToastEdge::Top);
    orders_.push_back({receipt});
    consume(orders_.back());
}

void SandboxStore::consume(Order& order) {
    switch (answerTo("consume")) {
    case Answer::Cancel: return post("_onBILLING_RESPONSE_NG_CONS", "consumption refused");
    case Answer::Failure: return post("_onBILLING_SERVICE_ERROR_CONS", "store unreachable");
    case Answer::Silence: return;
    case Answer::Success:
    case Answer::WholeReceipt: break;
    }
    order.consumed = true;
    post("_onBILLING_RESPONSE_OK_CONS", order.receipt);
}

void SandboxStore::beginFrame() {
    for (const Message& message : std::exchange(outbox_, {})) {
        guarded([&] { onMessage(message.name, message.text); });
    }
}

} // namespace grelo::platform
