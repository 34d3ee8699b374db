/*
 * Fills and raises two shared windows, one for errors and one for short messages. Since each is
 * reused, a new call replaces the text and settings of the one before.
 */
#include "game/ui/messages.h"

#include "game/ui/app_manager.h"
#include "game/ui/sound_player.h"
#include "game/ui/windows/error_wnd.h"
#include "game/ui/windows/mini_message_window.h"

namespace grelo {
namespace {

void showOnPlate(std::string text, Color plate, float seconds) {
    MiniMessageWindow& window = *appManager().miniMesWnd;
    window.Hide();
    window.changeColor(plate);
    window.ChangeExplain(std::move(text));
    window.Rise(seconds);
}

} // namespace

void showError(std::string text, Action then) {
    ErrorWnd& window = *appManager().errorWnd;
    window.ChangeExplain(std::move(text));
    // Set on each call, even when empty, so that an earlier error's action does not run for this
    // one.
    window.ChangeYesBtnFunc(std::move(then));
    window.Rise();
}

Task showErrorAndWait(std::string text) {
    hideMessage();
    // The callback writes to a local of this task. Binding it to another local keeps it from
    // writing there once the task is gone.
    const Object waiter;
    bool closed = false;
    showError(std::move(text), bindTo(waiter, [&closed] { closed = true; }));
    co_await until([&closed] { return closed; });
}

void showMessage(std::string text, float seconds) {
    showOnPlate(std::move(text), MiniMessageWindow::whitePlate, seconds);
}

void showWarning(std::string text, float seconds) {
    showOnPlate(std::move(text), MiniMessageWindow::redPlate, seconds);
}

void refuse(std::string text) {
    playSE("error");
    showWarning(std::move(text));
}

void hideMessage() {
    // Hiding is allowed before the window exists; showing a message is not.
    if (const auto& window = appManager().miniMesWnd) window->Hide();
}

} // namespace grelo
