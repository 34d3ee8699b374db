#pragma once

#include <memory>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "platform/web/web_page.h"

namespace grelo {
class Sprite;
}

namespace grelo::platform {

/// The part of a web view that lies on the overlay: it shows a page, scrolls it and follows its links.
class WebPanel final : public Component {
public:
    /// The panel hides while `owner` is inactive.
    explicit WebPanel(Node& owner);

    void setMargins(Vec2 leftBottom, Vec2 rightTop);
    /// In screen points.
    Rect area() const;
    void setWanted(bool wanted);
    bool shown() const;

    void open(std::unique_ptr<WebPage> page);
    const WebPage* page() const { return page_.get(); }

private:
    void onLateStep() override;
    void updateVisibility();
    void redraw();

    void onDown();
    void onDrag();
    void onTap();
    void onWheel(float notches);
    void scrollTo(float offset);
    void follow(const std::string& link);

    Handle<Node> owner_;
    Sprite& view_;
    Vec2 leftBottom_{};
    Vec2 rightTop_{};
    bool wanted_ = false;

    std::unique_ptr<WebPage> page_;
    bool stale_ = true;
    Rect drawnArea_;
    float drawnDensity_ = 0;

    float scroll_ = 0;
    /// Units a frame; the page glides on after a drag.
    float speed_ = 0;
    Vec2 pressedAt_{};
    Vec2 lastPointer_{};
    bool dragged_ = false;
};

} // namespace grelo::platform
