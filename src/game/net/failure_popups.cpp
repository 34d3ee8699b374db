#include "game/net/failure_popups.h"

#include <vector>

#include "engine/scene/world.h"
#include "game/core/text.h"
#include "game/ui/app_manager.h"
#include "game/ui/messages.h"
#include "game/ui/scene_switch.h"
#include "game/ui/windows/error_wnd.h"

namespace grelo {
namespace {

/// The failures that wait for the player's answer.
class RetryPrompt final : public Service {
public:
    /// `setsNo` gives No the sound "tap"; otherwise it keeps the sound that the pop-up's No last had.
    void ask(std::string text, Action retry, Action giveUp, bool setsNo) {
        failures_.push_back({std::move(retry), std::move(giveUp)});
        text_ = std::move(text);
        setsNo_ = setsNo_ || setsNo;
        show();
    }

private:
    struct Failure {
        Action retry;
        Action giveUp;
    };

    /// Turning the screen closes the pop-up without an answer, which would leave those failures waiting for ever.
    void beginFrame() override {
        if (!failures_.empty() && !appManager().isActiveNetworkErrorWnd()) show();
    }

    void show() {
        NetworkErrorWnd& window = *appManager().networkErrorWnd;
        window.ChangeExplain(text_);
        window.ChangeYesBtnFunc(bindTo(*this, &RetryPrompt::retryAll));
        window.ChangeNoBtnFunc(bindTo(*this, &RetryPrompt::giveUpAll), setsNo_ ? Sound("tap") : window.noSound());
        window.Rise();
    }

    void retryAll() {
        setsNo_ = false;
        for (const Failure& failure : std::exchange(failures_, {})) failure.retry();
    }

    void giveUpAll() {
        setsNo_ = false;
        for (const Failure& failure : std::exchange(failures_, {})) failure.giveUp();
        returnToTitle();
    }

    std::vector<Failure> failures_;
    std::string text_;
    bool setsNo_ = false;
};

} // namespace

void returnToTitle() {
    CommonFunc::changeScene("Title", true, false);
}

void showUnreadableReply() {
    showError(T::_("Command#unreadable"), [] { returnToTitle(); });
}

void showFailedAction() {
    // Before the root is made there is nothing to show it on; once the fault's own words are up, they say enough.
    if (!AppManager::isActiveObject() || !appManager().errorWnd || appManager().isActiveErrorWnd()) return;
    showError(T::_("Command#failed"), [] { returnToTitle(); });
}

Task stopForLackOfSpace() {
    showError(T::_("Storage#full"), [] { returnToTitle(); });
    co_await stopTask();
}

Wait nextReadingFrame() {
    Wait wait = nextFrame();
    wait.onFault = showUnreadableReply;
    return wait;
}

void askToRetry(std::string text, Action retry, Action giveUp) {
    world().service<RetryPrompt>().ask(std::move(text), std::move(retry), std::move(giveUp), true);
}

void askToRetryOffline(std::string text, Action retry) {
    world().service<RetryPrompt>().ask(std::move(text), std::move(retry), {}, false);
}

} // namespace grelo
