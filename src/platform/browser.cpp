/*
 * Hands `launch` the address as `resolveUrl` returns it, and yields false without launching when
 * that returns nothing.
 */
#include "platform/browser.h"

#include "engine/base/log.h"
#include "engine/net/url.h"

namespace grelo::platform {

bool Browser::open(std::string_view address) {
    const std::optional<std::string> checked = resolveUrl({}, address);
    if (!checked) log::warn("not opening an address that is neither http nor https");
    return checked && launch(*checked);
}

} // namespace grelo::platform
