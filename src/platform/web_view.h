#pragma once

#include <string>

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace grelo::platform {

class WebPanel;

/// A page of HTML with CSS, pictures, links and scrolling, but no scripts. It lies above everything that the game
/// draws, wherever its node is; it starts hidden, shows only while its node is active, and ends with the node.
/// Links to the game server open in the view, and all others in the browser.
class WebView final : public Component {
public:
    WebView();

    /// Distances from the edges of the screen, in points.
    void setMargins(int left, int top, int right, int bottom);
    /// The part of the screen that the margins leave, in points from its lower left.
    Rect area() const;
    void setVisible(bool visible);
    bool visible() const;
    /// The width that a page has for its content, in CSS pixels.
    float contentWidth() const;

    /// `session` is sent as the cookie, and only ever to the game server. An empty address loads nothing.
    void loadUrl(const std::string& address, const std::string& session);
    /// An empty text loads nothing.
    void loadHtml(const std::string& html);
    /// True while the page or one of its pictures is on its way.
    bool loading() const;
    std::string plainText() const;

private:
    void onDestroy() override;

    Handle<WebPanel> panel_;
};

/// The plain text of the pages on the screen.
std::string visiblePageText();

} // namespace grelo::platform
