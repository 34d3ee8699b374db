/*
 * Carries a command from its builder calls to the handling of its reply. `send` wraps the settings
 * in a receiver for the API client; that runs the common reply check, settles the overlay, then
 * passes a success to the handler or a refusal to `refuse`. Awaiting a command goes through the
 * same `send`, with a handler that stores the reply for the task.
 */
#include "game/net/command.h"

#include <algorithm>

#include "engine/io/strings.h"
#include "game/core/define_app.h"
#include "game/core/text.h"
#include "game/net/api_request.h"
#include "game/net/command_overlay.h"
#include "game/net/failure_popups.h"
#include "game/ui/messages.h"
#include "game/ui/scene_switch.h"

namespace grelo {
namespace {

TaskOf<Json> awaitReply(Command command) {
    const Object waiter;
    std::optional<Json> reply;
    // However the command ends, the client lets go of its handler, and with it of this token.
    auto token = std::make_shared<char>();
    // Weak, so that waiting does not itself keep the token alive; the move below leaves it to the
    // handler.
    const std::weak_ptr<void> outstanding = token;
    command.send(bindTo(waiter, [&reply, token = std::move(token)](const Json& success) { reply = success; }));

    Wait ended = until([&outstanding] { return outstanding.expired(); });
    ended.onFault = showUnreadableReply;
    co_await ended;
    // No reply by now means a refusal or a dropped command, and the awaiting task ends here.
    if (!reply) co_await stopTask();
    co_return *reply;
}

} // namespace

FieldValue::FieldValue(const std::vector<int>& ids) : text(join(ids, ",")) {}

Command::Command(std::string api, const std::vector<CommandField>& fields) : api_(std::move(api)) {
    for (const CommandField& field : fields) fields_.emplace_back(field.name, field.value.text);
}

Command& Command::with(std::string name, FieldValue value) {
    fields_.emplace_back(std::move(name), std::move(value.text));
    return *this;
}

Command& Command::secure() {
    secure_ = true;
    return *this;
}

Command& Command::parallel() {
    parallel_ = true;
    return *this;
}

Command& Command::keepOverlay() {
    keepOverlay_ = true;
    return *this;
}

Command& Command::refusal(int code, std::string text, Action after) {
    // A second entry for the same code replaces the first, whether that came from here or from
    // `onRefusal`.
    refusals_[code] = {.text = std::move(text), .after = std::move(after)};
    return *this;
}

Command& Command::otherwise(std::string text, Action after) {
    otherwise_ = {.text = std::move(text), .after = std::move(after)};
    return *this;
}

Command& Command::afterRefusal(Action action) {
    afterRefusal_ = std::move(action);
    return *this;
}

Command& Command::whenRefused(Action action) {
    whenRefused_ = std::move(action);
    return *this;
}

Command& Command::onRefusal(int code, Handler handler) {
    refusals_[code] = {.handler = std::move(handler)};
    return *this;
}

Command& Command::onRefusal(Handler handler) {
    otherwise_ = {.handler = std::move(handler)};
    return *this;
}

Command& Command::accept(int code) {
    accepted_.push_back(code);
    return *this;
}

Command& Command::acceptAll() {
    acceptsAll_ = true;
    return *this;
}

void Command::send(Handler onSuccess) const {
    // An empty handler would read below as one whose owner is gone, and refusals would then pass
    // in silence.
    if (!onSuccess) onSuccess = [] {};
    // The receiver holds its own copy of the command, since one built in a single expression is
    // gone before the reply comes.
    const auto receive = [command = *this, onSuccess](const ApiRequest::Result& result) {
        ApiRequest& client = apiRequest();
        if (!client.serverRequestState(result, command.parallel_)) return;
        const int code = client.server_res_code;
        // Only a success with a live handler keeps the overlay; otherwise nobody would be left to
        // lower it.
        if (command.keepOverlay_ && command.succeeded(code) && onSuccess) commandOverlay().handOver();
        commandOverlay().lower();
        if (command.succeeded(code)) {
            onSuccess(result.data);
        } else if (onSuccess) {
            command.refuse(code, result.data);
        }
    };
    apiRequest().Request(api_, fields_, receive, secure_, parallel_);
}

TaskOf<Json> Command::operator co_await() const {
    return awaitReply(*this);
}

bool Command::succeeded(int code) const {
    return code == AppDefine::SERVER_REQ_SUCCESS || acceptsAll_ || std::ranges::count(accepted_, code) > 0;
}

void Command::refuse(int code, const Json& reply) const {
    if (!parallel_) apiRequest().setServerRequest(false);
    whenRefused_();
    // The exact code comes first, then `otherwise_`, then the general text. With only code 1
    // named, a reply of 7 takes `otherwise_` if it is set, or else the general text for 7.
    const Refusal refusal =
        refusals_.contains(code) ? refusals_.at(code) : otherwise_.value_or(Refusal{T::_("Command#refused", code)});
    if (refusal.handler) {
        (*refusal.handler)(reply);
    } else {
        // A refusal's own action replaces `afterRefusal_`; the two do not both run.
        showError(refusal.text, refusal.after ? refusal.after : afterRefusal_);
    }
}

// The way to the title belongs to `otherwise`, so a later `afterRefusal` does not replace it.
Command startUpCommand(std::string api, std::string refusalText) {
    return command(std::move(api)).otherwise(std::move(refusalText), [] { returnToTitle(); });
}

Action goTo(std::string sceneName) {
    return [sceneName = std::move(sceneName)] { CommonFunc::changeScene(sceneName); };
}

} // namespace grelo
