/*
 * Maps the server's refusal code to a translated message, with separate wording for a signed and a
 * whole receipt.
 */
#include "game/shop/store/purchase_refusals.h"

#include "game/core/text.h"

namespace grelo {
namespace {

/// The signed receipt's message and the whole receipt's, by the server's code.
struct RefusalKeys {
    int code;
    const char* signedKey;
    const char* wholeKey;
};

constexpr RefusalKeys kRefusals[] = {
    {1, "ShopGoldBuyConfirm#790", "ShopGoldBuyConfirm#657"},  {2, "ShopGoldBuyConfirm#794", "ShopGoldBuyConfirm#661"},
    {3, "ShopGoldBuyConfirm#798", "ShopGoldBuyConfirm#665"},  {4, "ShopGoldBuyConfirm#802", "ShopGoldBuyConfirm#669"},
    {5, "ShopGoldBuyConfirm#806", "ShopGoldBuyConfirm#673"},  {6, "ShopGoldBuyConfirm#810", "ShopGoldBuyConfirm#677"},
    {10, "ShopGoldBuyConfirm#814", "ShopGoldBuyConfirm#681"}, {11, "ShopGoldBuyConfirm#818", "ShopGoldBuyConfirm#685"},
    {12, "ShopGoldBuyConfirm#822", "ShopGoldBuyConfirm#689"},
};

} // namespace

// Code 3 gives "#665" for a whole receipt and "#798" for a signed one. Code 7 has no entry and
// gives an empty text, which StorePurchase::handle answers with its general message and a return
// to the title.
std::string purchaseRefusalText(int code, bool wholeReceipt) {
    for (const RefusalKeys& keys : kRefusals) {
        if (keys.code == code) return T::_(wholeReceipt ? keys.wholeKey : keys.signedKey);
    }
    return "";
}

} // namespace grelo
