/*
 * Starts transfers by address and keeps them all in one map for as long as the fetcher lives,
 * adding the session cookie only where SessionScope agrees. Callers ask through request() and ask
 * again once poll() reports news, since only poll() marks a transfer finished.
 */
#include "platform/web/page_fetcher.h"

#include <algorithm>

namespace grelo::platform {
namespace {

constexpr std::size_t maxFetches = 100;
constexpr std::size_t maxFetchBytes = 8 << 20;
constexpr double timeoutSeconds = 45;

} // namespace

bool SessionScope::covers(const std::string& address) const {
    const std::optional<Url> url = Url::parse(address);
    if (!server_ || !url || url->host != server_->host) return false;
    // A plain server is also reached securely, but never the other way round.
    return url->port == server_->port && (url->scheme == server_->scheme || url->scheme == "https");
}

const HttpTransfer* PageFetcher::request(const std::string& address) {
    if (const auto known = fetches_.find(address); known != fetches_.end()) {
        return known->second.finished ? &known->second.transfer : nullptr;
    }
    // Beyond the limit nothing is stored, so busy() does not wait for the refused address.
    if (fetches_.size() < maxFetches) {
        HttpCall call{.url = address, .maxBytes = maxFetchBytes};
        if (!session_.empty() && world().service<SessionScope>().covers(address)) call.headers = {{"Cookie", session_}};
        fetches_.emplace(address, Fetch{http().send(call), world().time() + timeoutSeconds});
    }
    return nullptr;
}

bool PageFetcher::poll() {
    bool news = false;
    for (auto& [address, fetch] : fetches_) {
        if (fetch.finished) continue;
        if (world().time() >= fetch.deadline) fetch.transfer.abort();
        fetch.finished = fetch.transfer.done();
        news |= fetch.finished;
    }
    return news;
}

bool PageFetcher::busy() const {
    return std::ranges::any_of(fetches_, [](const auto& entry) { return !entry.second.finished; });
}

} // namespace grelo::platform
