#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/url.h"
#include "engine/scene/world.h"

namespace grelo {

class HttpExchange;
class HttpConnections;

/// What to ask of a server.
struct HttpCall {
    std::string url;
    /// With a form the call is a POST, without one a GET.
    std::optional<HttpFields> form = {};
    /// A "Cookie" header does not follow a redirect to another host, port or scheme.
    HttpFields headers = {};
    /// A longer reply is an error.
    std::size_t maxBytes = 64 << 20;
};

/// What kind of failure ended a call: enough to tell a player, while `HttpTransfer::error` has the detail.
enum class HttpFailure : std::uint8_t {
    None,
    BadCall,      ///< the address or a header could not be sent
    NameNotFound, ///< the host's name did not resolve
    Refused,      ///< no server took the connection
    TimedOut,
    BrokenOff, ///< the connection ended before the reply did
    Tls,       ///< the secure connection could not be set up or trusted
    BadReply,  ///< too long, garbled, or redirected too often or elsewhere
    Status,    ///< the server answered with an error status
    Aborted,
    Other,
};

/// A call under way, or its outcome. Destroying it abandons the call. There is no time-out: callers keep their own,
/// by the game's clock.
class HttpTransfer {
public:
    HttpTransfer(HttpTransfer&&) noexcept;
    HttpTransfer& operator=(HttpTransfer&&) noexcept;
    ~HttpTransfer();

    bool done() const;
    /// Done, and without an error.
    bool succeeded() const;
    /// Empty unless the call failed; a status of 400 or more is a failure too.
    const std::string& error() const;
    /// None unless the call failed.
    HttpFailure failure() const;
    /// From 0 to 1. It moves while bytes arrive even if the server gave no length.
    float progress() const;
    int status() const;
    const std::string& body() const;
    /// The last header of that name in the reply, in any letter case.
    std::optional<std::string> header(std::string_view name) const;
    /// Where the reply came from, after redirects.
    const std::string& url() const;
    /// Ends a running call as failed.
    void abort();

private:
    friend class HttpClient;
    explicit HttpTransfer(std::unique_ptr<HttpExchange> exchange);

    std::unique_ptr<HttpExchange> exchange_;
};

/// HTTP and HTTPS without threads: transfers advance once a frame. Certificates are always verified, and no cookie is
/// kept between calls.
class HttpClient final : public Service {
public:
    HttpClient();
    ~HttpClient() override;

    /// Never throws: a bad address gives a transfer that has failed.
    [[nodiscard]] HttpTransfer send(const HttpCall& call);
    [[nodiscard]] HttpTransfer get(std::string url) { return send({.url = std::move(url)}); }

    void beginFrame() override;
    /// Blocks until a transfer can advance or `limit` has passed, then advances. For runs faster than real time.
    void wait(std::chrono::milliseconds limit);
    int inFlight() const;

    /// Whether this machine has a network over which the address might be reached; a loopback one always has.
    static bool isReachable(std::string_view url);

    /// Trusts the authorities of a PEM file besides the system's.
    void trustAuthority(std::filesystem::path pemFile) { extraAuthority_ = std::move(pemFile); }
    /// The observer sees every call as it is sent.
    void observe(std::function<void(const HttpCall&)> observer) { observers_.push_back(std::move(observer)); }
    /// Told of each socket a connection opens, before it connects (`open`), and just before it is closed, so that a
    /// server in this process can tell this client's connections from any other program's. Set before any call.
    void watchSockets(std::function<void(int socket, bool open)> watcher);

private:
    std::shared_ptr<HttpConnections> connections_;
    std::filesystem::path extraAuthority_;
    std::vector<std::function<void(const HttpCall&)>> observers_;
};

inline HttpClient& http() {
    return world().service<HttpClient>();
}

} // namespace grelo
