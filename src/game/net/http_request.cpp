/*
 * Sends commands one at a time through a queue and fetches packages beside it. sendNext puts the
 * oldest post on the wire when the wire is free and no hold is set; step ends it on completion or
 * at its deadline, calls back and sends the next. The download uses none of that state and polls
 * its own transfer frame by frame.
 */
#include "game/net/http_request.h"

#include <fmt/format.h>

#include "engine/base/log.h"
#include "engine/io/strings.h"
#include "game/core/app_settings.h"
#include "game/core/define_app.h"

namespace grelo {
namespace {

/// A package is held in memory until it is written.
constexpr std::size_t largestPackage = 512 << 20;

// Splits first, so that the slashes between folders stay as they are and only the names are
// encoded.
std::string encodePath(std::string_view path) {
    std::vector<std::string> parts = split(path, '/');
    for (std::string& part : parts) part = urlEncode(part);
    return join(parts, "/");
}

} // namespace

void HttpRequest::Request(HttpFields form, Callback<const HttpTransfer&> callback, bool sslFlag, std::string key) {
    waiting_.push_back({std::move(form), std::move(callback), sslFlag, std::move(key)});
    sendNext();
}

void HttpRequest::step() {
    if (onWire_ && (onWire_->transfer.done() || world().time() >= onWire_->deadline)) {
        // The wire is cleared before the callback runs, so a command posted from inside the
        // callback finds it free.
        const Exchange ended = *std::exchange(onWire_, std::nullopt);
        if (!ended.transfer.done()) log::warn("TimeOut");
        ended.callback(ended.transfer);
    }
    sendNext();
}

void HttpRequest::sendNext() {
    if (onWire_ || held_ || waiting_.empty()) return;
    Post post = std::move(waiting_.front());
    waiting_.pop_front();

    HttpCall call{.url = appSettings().serverRoot(post.secure), .form = std::move(post.form)};
    if (!cookie_.empty()) call.headers.emplace_back("Cookie", cookie_);
    if (!post.key.empty()) call.headers.emplace_back("Idempotency-Key", std::move(post.key));
    onWire_ = Exchange{http().send(call), std::move(post.callback), world().time() + AppDefine::SERVER_TIMEOUT_TIME};
}

bool HttpRequest::reachable() const {
    return HttpClient::isReachable(appSettings().serverRoot());
}

TaskOf<HttpRequest::Download> HttpRequest::Request(std::string path, int data_ver, Callback<int> onProgress) {
    const std::string url = fmt::format("{}{}?ver={}", appSettings().resourceRoot(), encodePath(path), data_ver);
    const HttpTransfer transfer = http().send({.url = url, .maxBytes = largestPackage});

    Download download;
    float lastProgress = 0;
    double lastChange = world().time();
    while (!transfer.done() && !download.timeoutFlag) {
        if (transfer.progress() != lastProgress) {
            lastProgress = transfer.progress();
            lastChange = world().time();
        }
        onProgress(static_cast<int>(lastProgress * 100));
        // Time counts from the last change of progress, not from the start. With the last change
        // at second 42, the flag goes up at the first frame from second 52 on, while a slow but
        // moving package goes on.
        download.timeoutFlag = world().time() - lastChange >= WWW_STOP_ERROR_COUNT;
        co_await nextFrame();
    }
    // The transfer is over, whatever its outcome: the line drops its percent.
    onProgress(0);

    // A transfer can still finish in the frame after timeoutFlag went up. Then both are set, so a
    // caller has to test bytes first.
    if (transfer.succeeded()) {
        download.bytes = transfer.body();
    } else {
        log::warn("{} was not downloaded: {}", path, download.timeoutFlag ? "it stalled" : transfer.error());
    }
    co_return download;
}

} // namespace grelo
