#include "game/net/api_request.h"

#include <fmt/format.h>

#include <random>

#include "engine/base/fault.h"
#include "engine/base/log.h"
#include "engine/gfx/renderer.h"
#include "engine/scene/worker.h"
#include "engine/scene/world.h"
#include "game/core/text.h"
#include "game/data/reading.h"
#include "game/net/command_overlay.h"
#include "game/net/failure_popups.h"
#include "game/net/reply_check.h"
#include "game/ui/app_manager.h"

namespace grelo {
namespace {

/// A take-over code opens an account, so these are secure whatever their sender says.
bool carriesTakeOverCode(std::string_view api) {
    return api == "transfer" || api == "user.get_transfer_code" || api == "user.issue_transfer_code";
}

/// Reading a reply this long would stall its frame by a millisecond or more (a warehouse of thousands of items).
constexpr std::size_t longReply = 64 << 10;
/// While live frames are drawn, one this long (a scene's list, a fifth of a millisecond) is read on the worker too,
/// and the list it carries is built a frame later: its frame is often the one that makes room for the scene's pages.
constexpr std::size_t liveReply = 4 << 10;

bool drawsLive() {
    const Renderer* drawing = world().findService<Renderer>();
    return drawing && drawing->drawsLive();
}

ApiRequest::Result resultOf(std::string body) {
    std::optional<Json> data = Json::tryParse(body);
    if (data && data->isObject()) return {.text = std::move(body), .data = std::move(*data)};
    return {.text = fmt::format(R"({{"res_code":{}}})", AppDefine::SERVER_JSON_ERROR)};
}

/// The transport's own words are for the log; the player reads what kind of failure it was.
std::string failureText(HttpFailure failure) {
    switch (failure) {
    case HttpFailure::BadCall: return T::_("Transfer#badCall");
    case HttpFailure::NameNotFound: return T::_("Transfer#nameNotFound");
    case HttpFailure::Refused: return T::_("Transfer#refused");
    case HttpFailure::TimedOut: return T::_("Transfer#timedOut");
    case HttpFailure::BrokenOff: return T::_("Transfer#brokenOff");
    case HttpFailure::Tls: return T::_("Transfer#tls");
    case HttpFailure::BadReply: return T::_("Transfer#badReply");
    case HttpFailure::Status: return T::_("Transfer#status");
    case HttpFailure::Aborted: return T::_("Transfer#aborted");
    case HttpFailure::None:
    case HttpFailure::Other: break;
    }
    return T::_("Transfer#other");
}

} // namespace

void ApiRequest::Request(std::string api, HttpFields ht, Handler callback, bool sslflag, bool parallel) {
    const bool secure = sslflag || carriesTakeOverCode(api);
    send({std::move(api), std::move(ht), std::move(callback), secure, parallel, newKey()});
}

std::string ApiRequest::newKey() {
    std::random_device bits;
    return fmt::format("{:08x}{:08x}{:08x}{:08x}", bits(), bits(), bits(), bits());
}

void ApiRequest::send(const Call& call) {
    if (!transport_.reachable()) {
        return askToRetryOffline(T::_("ApiRequest#146"), bindTo(*this, [this, call] { send(call); }));
    }

    if (!call.parallel) server_request = false;
    commandOverlay().begin(call.parallel ? CommandOverlay::Claim::Added : CommandOverlay::Claim::Whole);
    if (call.parallel) countParallel(+1);
    ++apiStack[call.api];
    transport_.Request(
        formOf(call), [this, call](const HttpTransfer& transfer) { receive(call, transfer); }, call.secure, call.key);
}

HttpFields ApiRequest::formOf(const Call& call) const {
    HttpFields form = call.fields;
    form.emplace_back("api", call.api);
    form.emplace_back("app_ver", app_ver);
    if (dat_ver) form.emplace_back("dat_ver", std::to_string(*dat_ver));
    form.emplace_back("pf", userAgent);
    return form;
}

void ApiRequest::receive(const Call& call, const HttpTransfer& transfer) {
    Worker* reader = world().findService<Worker>();
    const std::size_t size = transfer.body().size();
    if (reader && transfer.succeeded() && (size >= longReply || (size >= liveReply && drawsLive()))) {
        // The command stays under way, overlay and all, until the worker has read it.
        transport_.hold(true);
        reader->post<Result>([body = transfer.body()]() mutable { return resultOf(std::move(body)); },
                             bindTo(*this, [this, call, cookie = transfer.header("Set-Cookie")](const Result& result) {
                                 transport_.hold(false);
                                 settle(call);
                                 answer(call, cookie, result);
                             }));
        return;
    }
    settle(call);
    if (!transfer.done()) return offerRetry(call, T::_("ApiRequest#213"));
    if (!transfer.succeeded()) {
        log::warn("{} failed: {}", call.api, transfer.error());
        return offerRetry(call, T::_("ApiRequest#231", failureText(transfer.failure())));
    }
    answer(call, transfer.header("Set-Cookie"), resultOf(transfer.body()));
}

void ApiRequest::settle(const Call& call) {
    if (--apiStack[call.api] <= 0) apiStack.erase(call.api);
    commandOverlay().end();
    if (call.parallel) countParallel(-1);
}

void ApiRequest::answer(const Call& call, const std::optional<std::string>& cookie, const Result& result) {
    if (cookie) sessionId = *cookie;
    const ReadingReply reading(call.api);
    if (!guarded([&] { call.callback(result); })) showUnreadableReply();
}

void ApiRequest::countParallel(int change) {
    parallelCommands_ += change;
    appManager().parallelRequestMaskActive(parallelCommands_ > 0);
}

void ApiRequest::offerRetry(const Call& call, const std::string& message) {
    askToRetry(message, bindTo(*this, [this, call] { send(call); }));
}

bool ApiRequest::serverRequestState(const Result& result, bool parallel) {
    if (!parallel) server_request = true;
    return checkReply(*this, result);
}

ApiRequest& apiRequest() {
    return world().service<ApiRequest>();
}

} // namespace grelo
