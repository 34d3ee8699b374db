/*
 * Builds the root addresses of the two servers from the settings: originOf drops what follows the
 * host and port, and each root adds its fixed folder. An address that does not parse throws.
 */
#include "game/core/app_settings.h"

#include "engine/base/fault.h"
#include "engine/net/url.h"

namespace grelo {
namespace {

std::string originOf(const std::string& address, bool secure) {
    std::optional<Url> url = Url::parse(address);
    if (!url) throw Fault("not a server address: " + address);
    if (secure && !url->isLoopback()) url->scheme = "https";
    return url->origin();
}

} // namespace

std::string AppSettings::serverRoot(bool secure) const {
    return originOf(server, secure) + "/vexo/";
}

std::string AppSettings::resourceRoot(bool secure) const {
    return originOf(contentServer, secure) + "/vexo/resource/";
}

} // namespace grelo
