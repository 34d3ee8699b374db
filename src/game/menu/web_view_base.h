#pragma once

#include <string>
#include <string_view>

#include "engine/base/math.h"
#include "engine/scene/node.h"

namespace grelo {

namespace platform {
class WebView;
}

/// A page of HTML over a part of the screen. It lies above all that the game draws, so only one shows at a time.
///
///     page = WebViewBase::Instantiate(view.node(), {0.209f, 0.198f, 0.581f, 0.6945f});
///     page->loadHtml(text);
///     page->setActive(true);
///
/// It ends with its parent, and shows only while that is active.
class WebViewBase final : public Component {
public:
    /// `rec` is in fractions of the design rectangle: the lower left corner, the width and the height.
    static WebViewBase& Instantiate(Node& parent, Rect rec);
    explicit WebViewBase(Rect rec);

    /// The view that was last activated and has not been deactivated since; null for none.
    static WebViewBase* activeWebView();

    /// A page that the game server writes for this player: "?api=" + `page`.
    void loadApiPage(std::string_view page);
    /// A document under "html/", fetched without the session, and afresh after each start of the title.
    void loadDocument(std::string_view fileName);
    /// A text of the server's, with its placeholders filled in and its line feeds as line breaks.
    void loadHtml(std::string html);

    /// True displaces the active view, which stays loaded.
    void setActive(bool isActive);
    /// Hides the page for a moment; it stays the active view.
    void setWebViewVisibility(bool isVisible);

private:
    void setSize(Rect rec);

    platform::WebView& page_;
};

} // namespace grelo
