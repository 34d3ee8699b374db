/*
 * Passes margins, visibility and content on to a WebPanel, which lives on the overlay and not
 * under this component's node. The panel therefore gets that node as its owner, to hide along with
 * it, and onDestroy() has to remove it.
 */
#include "platform/web_view.h"

#include "platform/overlay/overlay.h"
#include "platform/web/web_panel.h"

namespace grelo::platform {

WebView::WebView() : panel_(overlay().spawn<WebPanel>("WebView", node())) {}

void WebView::setMargins(int left, int top, int right, int bottom) {
    panel_->setMargins(Vec2(left, bottom), Vec2(right, top));
}

Rect WebView::area() const {
    return panel_->area();
}

void WebView::setVisible(bool visible) {
    panel_->setWanted(visible);
}
bool WebView::visible() const {
    return panel_->shown();
}
float WebView::contentWidth() const {
    // The body margin lies on both sides: a view 400 wide leaves 364.
    return panel_->area().width - 2 * HtmlPage::bodyMargin;
}

void WebView::loadUrl(const std::string& address, const std::string& session) {
    if (!address.empty()) panel_->open(std::make_unique<WebPage>(address, session));
}

void WebView::loadHtml(const std::string& html) {
    if (!html.empty()) panel_->open(std::make_unique<WebPage>(html));
}

bool WebView::loading() const {
    return panel_->page() && panel_->page()->loading();
}
std::string WebView::plainText() const {
    return panel_->page() ? panel_->page()->html().plainText() : "";
}
void WebView::onDestroy() {
    destroy(panel_);
}

std::string visiblePageText() {
    std::string text;
    for (const auto& child : overlay().children()) {
        const WebPanel* panel = child->get<WebPanel>();
        // Hidden panels and those without a page add nothing, but a loading or failure notice
        // counts as page text.
        if (panel && panel->shown() && panel->page()) text += panel->page()->html().plainText();
    }
    return text;
}

} // namespace grelo::platform
