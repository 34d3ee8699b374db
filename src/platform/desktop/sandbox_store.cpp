#include "platform/desktop/sandbox_store.h"

#include <glib.h>

#include "engine/base/fault.h"
#include "engine/io/files.h"
#include "engine/io/folders.h"
#include "engine/io/json_writer.h"
#include "engine/io/strings.h"
#include "platform/overlay/toast.h"
#include "platform/texts.h"

namespace grelo::platform {
namespace {

std::string makeReceipt(const std::string& productId) {
    const std::unique_ptr<char, decltype(&g_free)> orderId(g_uuid_string_random(), g_free);
    JsonWriter data;
    data.beginObject().key("orderId").value(orderId.get()).key("productId").value(productId).endObject();
    return data.text() + ";sandbox";
}

} // namespace

void SandboxStore::disconnect() {
    connected_ = false;
    outbox_.clear();
}

void SandboxStore::getPurchaseItems(const std::string& productIds) {
    if (!connected_) return;
    std::vector<std::string> fields;
    for (const std::string& id : split(productIds, ';')) {
        if (!id.empty()) fields.insert(fields.end(), {id, id, texts::sandboxStore, texts::sandboxPrice, "0"});
    }
    outbox_.push_back({"_onBILLING_RESPONSE_OK", join(fields, ";")});
}

void SandboxStore::startBuy(const std::string& productId) {
    if (!connected_) return;
    if (productId.empty() || productId.find(';') != std::string::npos) {
        outbox_.push_back({"_onBILLING_RESPONSE_NG_BUY", "no such product"});
        return;
    }
    const std::string receipt = makeReceipt(productId);
    try {
        writeFile(folders().data() / receiptFile, receipt);
    } catch (const Fault& fault) {
        outbox_.push_back({"_onBILLING_SERVICE_ERROR_BUY", fault.what()});
        return;
    }
    showToast(texts::sandboxPurchase);
    outbox_.push_back({"_onBILLING_RESPONSE_OK_CONS", receipt});
}

void SandboxStore::beginFrame() {
    for (const Message& message : std::exchange(outbox_, {})) {
        guarded([&] { onMessage(message.name, message.text); });
    }
}

} // namespace grelo::platform
