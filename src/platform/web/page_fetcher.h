#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/net/http_client.h"

namespace grelo::platform {

/// Knows which addresses are the game server's, and may therefore see the player's session.
class SessionScope final : public Service {
public:
    explicit SessionScope(const std::string& gameServer) : server_(Url::parse(gameServer)) {}

    bool covers(const std::string& address) const;

private:
    std::optional<Url> server_;
};

/// Fetches a page, its pictures and its style sheets, each once, and only by http or https.
class PageFetcher {
public:
    explicit PageFetcher(std::string session) : session_(std::move(session)) {}

    /// The finished transfer of an address, or null while it is on its way. The first call starts it.
    const HttpTransfer* request(const std::string& address);
    /// Gives up on what has taken too long, and says whether anything has finished since the last call.
    bool poll();
    bool busy() const;

    const std::string& session() const { return session_; }

private:
    struct Fetch {
        HttpTransfer transfer;
        double deadline;
        bool finished = false;
    };

    std::string session_;
    std::map<std::string, Fetch> fetches_;
};

} // namespace grelo::platform
