#include <SDL.h>

#include "engine/base/log.h"
#include "platform/browser.h"
#include "platform/clipboard.h"
#include "platform/desktop/clipboard_sharing.h"
#include "platform/desktop/desktop_notifications.h"
#include "platform/desktop/sandbox_store.h"
#include "platform/services.h"
#include "platform/web/page_fetcher.h"

namespace grelo::platform {
namespace {

class DesktopClipboard final : public Clipboard {
    void setText(const std::string& text) override {
        if (SDL_SetClipboardText(text.c_str()) != 0) log::warn("cannot copy to the clipboard: {}", SDL_GetError());
    }

    std::string text() const override {
        const std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), SDL_free);
        return text ? text.get() : "";
    }
};

class DesktopBrowser final : public Browser {
    // SDL hands the address to the desktop's opener as one argument; no shell reads it.
    bool launch(const std::string& address) override {
        const bool opened = SDL_OpenURL(address.c_str()) == 0;
        if (!opened) log::warn("cannot open the browser: {}", SDL_GetError());
        return opened;
    }
};

} // namespace

void provideDesktopServices(std::string gameServer) {
    world().provide<SessionScope>(std::move(gameServer));
    world().provide<Clipboard, DesktopClipboard>();
    world().provide<Browser, DesktopBrowser>();
    world().provide<Sharing, ClipboardSharing>();
    world().provide<Notifications, DesktopNotifications>();
    world().provide<Store, SandboxStore>();
}

} // namespace grelo::platform
