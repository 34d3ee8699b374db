#pragma once

#include <string>

namespace grelo {

/// What the player is told when the server refuses a purchase with `code`, as the gold page words it: of a purchase,
/// or of a receipt when the store signed inside it. Empty for a code without its own message.
std::string purchaseRefusalText(int code, bool wholeReceipt);

} // namespace grelo
