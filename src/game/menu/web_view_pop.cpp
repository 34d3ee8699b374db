/*
 * Shows a server page in a window and, for link kinds other than `WebView`, lets the player leave
 * it for the share pop-up and come back. `openPage` stores what the window needs, opens it and
 * starts the load; sharing only deactivates the window and its page, so the return asks for no new
 * load.
 */
#include "game/menu/web_view_pop.h"

#include "game/menu/sns_pop.h"
#include "game/menu/web_view_base.h"
#include "game/ui/app_manager.h"

namespace grelo {

WebViewPop::WebViewPop()
    // It dims nothing: the screen beside the window stays as it was, and takes touches.
    : Popup(tallWindow(
          {.layer = LayerName::ShortMenu, .depth = 5, .curtain = Curtain::None, .entrance = Entrance::InPlace})) {}

void WebViewPop::openPage(std::string_view page, LinkKind kind, Action closedByPlayer) {
    // Set before `open`, which runs `InitView`: that reads it for the buttons and makes the page
    // used below.
    sharable_ = kind != LinkKind::WebView;
    sharing_ = appManager().snsInfo;
    closedByPlayer_ = std::move(closedByPlayer);
    open();
    webViewHtmlText_->setActive(true);
    webViewHtmlText_->loadApiPage(page);
}

void WebViewPop::InitView(const View& view) {
    constexpr Rect page{0.2086f, 0.184f, 0.5847f, 0.8055f};
    constexpr float buttonY = 0.13f;
    webViewHtmlText_ = WebViewBase::Instantiate(view.node(), page);
    if (sharable_) view.button("popBtn", "button_313", bind(&WebViewPop::riseSNSPop)).at(0.25f, buttonY).sound("tap");
    view.button("endBtn", "button_193", bind(&WebViewPop::OnNo)).at(sharable_ ? 0.75f : 0.5f, buttonY).sound("back");
}

void WebViewPop::OnNo() {
    Hide();
    closedByPlayer_();
}

void WebViewPop::riseSNSPop() {
    webViewHtmlText_->setActive(false);
    node().setActive(false);
    appManager().snsPop->openFor({.text = sharing_.description, .sendMessage = sharing_.postText},
                                 bind(&WebViewPop::backFromSNSPop));
}

void WebViewPop::backFromSNSPop() {
    // The window goes first, because the page shows only while its parent is active.
    node().setActive(true);
    webViewHtmlText_->setActive(true);
}

} // namespace grelo
