#pragma once

#include <string>

#include "engine/scene/world.h"

namespace grelo {

/// What differs from one deployment to the next. config/settings.toml gives and explains the values.
struct AppSettings final : Service {
    /// "http://host[:port]" or "https://host[:port]".
    std::string server;
    std::string contentServer;

    // Whole addresses of pages that open in the browser
    std::string storePage;
    std::string supportPage;
    std::string faqPage;
    std::string gachaLibraryPage;
    std::string tweetPage;

    std::string copyright;

    /// The game server's "/vexo/": commands are posted to it, and pictures and pages lie below it.
    /// A `secure` request uses HTTPS even for an http address, unless that is a loopback one.
    std::string serverRoot(bool secure = false) const;
    /// The content server's "/vexo/resource/".
    std::string resourceRoot(bool secure = false) const;
};

inline AppSettings& appSettings() {
    return world().service<AppSettings>();
}

} // namespace grelo
