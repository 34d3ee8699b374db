/*
 * Lays a web page over a part of the screen and keeps a record of the one view that is active. The
 * fractions given at creation become screen margins, a load method fills the page, and `setActive`
 * shows it in place of the view before. Visibility is kept apart from the record, so a hidden page
 * can still be the active one.
 */
#include "game/menu/web_view_base.h"

#include "engine/io/strings.h"
#include "game/core/app_settings.h"
#include "game/core/screen_geometry.h"
#include "game/data/app_game_data.h"
#include "game/net/api_request.h"
#include "game/ui/app_manager.h"
#include "game/ui/kit/ui_hooks.h"
#include "platform/web_view.h"

namespace grelo {
namespace {

struct ActiveWebView final : Service {
    ActiveWebView() {
        // The hook holds no view: it looks up the active one on each call, and does nothing when
        // there is none.
        uiHooks().showWebView = [](bool shown) {
            if (WebViewBase* active = WebViewBase::activeWebView()) active->setWebViewVisibility(shown);
        };
    }

    Handle<WebViewBase> view;
};

Handle<WebViewBase>& activeRecord() {
    return world().service<ActiveWebView>().view;
}

std::string startStamp() {
    const DateParts start = AppFunc::getGameData().m_StartTime.parts();
    return fmt::format("{}{}{}{}{}{}", start.year, start.month, start.day, start.hour, start.minute, start.second);
}

} // namespace

WebViewBase& WebViewBase::Instantiate(Node& parent, Rect rec) {
    return parent.spawn<WebViewBase>("WebViewBase", rec);
}

WebViewBase::WebViewBase(Rect rec) : page_(node().add<platform::WebView>()) {
    setSize(rec);
}

WebViewBase* WebViewBase::activeWebView() {
    WebViewBase* active = activeRecord().get();
    return active && !active->node().destroyed() ? active : nullptr;
}

void WebViewBase::setSize(Rect rec) {
    const ScreenGeometry& screen = screenGeometry();
    const Vec2 lowerLeft = screen.m_screenRect.at(rec.min());
    // Distances from the upper right corner. On a 1000 by 500 screen that the design rectangle
    // fills, {0.2, 0.1, 0.5, 0.6} runs from (200, 50) to (700, 350), which leaves 300 and 150.
    const Vec2 upperRight = screen.screenSize() - (lowerLeft + rec.size() * screen.m_screenRect.size());
    page_.setMargins(static_cast<int>(lowerLeft.x), static_cast<int>(upperRight.y), static_cast<int>(upperRight.x),
                     static_cast<int>(lowerLeft.y));
}

void WebViewBase::loadApiPage(std::string_view page) {
    page_.loadUrl(fmt::format("{}?api={}", appSettings().serverRoot(), page), apiRequest().sessionId);
}

void WebViewBase::loadDocument(std::string_view fileName) {
    page_.loadUrl(fmt::format("{}html/{}?tm={}", appSettings().serverRoot(), fileName, startStamp()), "");
}

void WebViewBase::loadHtml(std::string html) {
    html = replaceAll(html, "__DATA_PATH__", appSettings().serverRoot());
    html = replaceAll(html, "\n", "<br />");
    page_.loadHtml(replaceAll(html, "__WEBVW__", std::to_string(static_cast<int>(page_.contentWidth()))));
}

void WebViewBase::setActive(bool isActive) {
    if (isActive) {
        // Done before the record changes: afterwards the lookup would find this view itself, and
        // deactivating it would clear the record again.
        if (WebViewBase* earlier = activeWebView()) earlier->setActive(false);
        activeRecord() = this;
        appManager().clearTips();
    } else if (activeRecord().get() == this) {
        // Reached only by the view on record, so a displaced one that is deactivated late leaves
        // its successor in place.
        activeRecord() = nullptr;
    }
    // The page would lie over an alert that is already up; the alert shows the page again as it closes.
    const bool alertUp = isActive && (appManager().isActiveErrorWnd() || appManager().isActiveNetworkErrorWnd());
    setWebViewVisibility(isActive && !alertUp);
}

void WebViewBase::setWebViewVisibility(bool isVisible) {
    page_.setVisible(isVisible);
}

} // namespace grelo
