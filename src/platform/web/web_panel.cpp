/*
 * Shows a WebPage as a sprite on the overlay and turns touches and the wheel into scrolling and
 * link taps. Input only changes the scroll offset, the speed and the stale flag; onLateStep() then
 * polls the page, applies the glide and redraws if something changed. The page is drawn into a
 * fresh canvas each time, so an unchanged panel costs no drawing.
 */
#include "platform/web/web_panel.h"

#include <cairo.h>

#include "engine/gfx/sprite.h"
#include "engine/input/keys.h"
#include "engine/input/touches.h"
#include "engine/scene/screen.h"
#include "platform/browser.h"
#include "platform/overlay/canvas.h"
#include "platform/overlay/overlay.h"

namespace grelo::platform {
namespace {

constexpr float cornerRadius = 12;
constexpr float tapSlop = 10;
constexpr float wheelStep = 70;
constexpr float glideFriction = 0.9f;
constexpr float slowestGlide = 0.5f;
constexpr float scrollBarWidth = 6;
constexpr float scrollBarMargin = 5;
constexpr float shortestThumb = 32;

void drawScrollBar(Canvas& canvas, Vec2 view, float pageHeight, float scroll) {
    if (pageHeight <= view.y) return;
    const Rect track{view.x - scrollBarWidth - scrollBarMargin, cornerRadius, scrollBarWidth,
                     view.y - 2 * cornerRadius};
    Rect thumb = track;
    // A view of 400 on a page of 1600 has a track of 376 and a thumb of 94. The travel uses the
    // thumb's final height, so even one held at the minimum ends flush with the track.
    thumb.height = std::max(shortestThumb, track.height * view.y / pageHeight);
    thumb.y += (track.height - thumb.height) * scroll / (pageHeight - view.y);
    canvas.fillBox(track, Corners::all(scrollBarWidth), palette::wood.withAlpha(0.18f));
    canvas.fillBox(thumb, Corners::all(scrollBarWidth), palette::wood);
}

} // namespace

WebPanel::WebPanel(Node& owner) : owner_(owner), view_(node().spawn<Sprite>("page")) {
    node().position.z = depth::webView;
    view_.node().setActive(false);
    TouchHandlers& handlers = view_.node().add<Collider>().handlers;
    handlers.onDown = bind(&WebPanel::onDown);
    handlers.onDrag = bind(&WebPanel::onDrag);
    handlers.onUpAsButton = bind(&WebPanel::onTap);
}

void WebPanel::setMargins(Vec2 leftBottom, Vec2 rightTop) {
    leftBottom_ = leftBottom;
    rightTop_ = rightTop;
}

Rect WebPanel::area() const {
    // Margins that exceed the screen still leave one unit each way, so the canvas never gets a
    // negative size.
    return Rect::between(leftBottom_, glm::max(screen().size - rightTop_, leftBottom_ + 1.0f));
}

void WebPanel::setWanted(bool wanted) {
    wanted_ = wanted;
    updateVisibility();
}

bool WebPanel::shown() const {
    return wanted_ && owner_ && owner_->activeInTree();
}

void WebPanel::open(std::unique_ptr<WebPage> page) {
    page_ = std::move(page);
    scroll_ = speed_ = 0;
    stale_ = true;
}

void WebPanel::onLateStep() {
    // Polling comes before the visibility check, so a hidden panel goes on loading.
    if (page_ && page_->poll()) stale_ = true;
    updateVisibility();
    if (!shown() || !page_) return;

    const Collider* pressed = touches().pressed();
    const bool held = pressed && &pressed->node() == &view_.node();
    // A released page slows by a tenth each frame, 20 to 18 to 16.2, and stops once it is down to
    // 0.5.
    if (!held) speed_ = std::abs(speed_) > slowestGlide ? speed_ * glideFriction : 0;
    scrollTo(held ? scroll_ : scroll_ + speed_);
    if (stale_ || drawnArea_ != area() || drawnDensity_ != screen().density) redraw();
}

void WebPanel::updateVisibility() {
    const bool visible = shown() && page_;
    // The wheel has a single handler. It is cleared only on the step from visible to hidden, or a
    // hidden panel would remove another panel's handler every frame.
    if (visible) {
        keys().onWheel = bind(&WebPanel::onWheel);
    } else if (view_.node().activeSelf()) {
        keys().onWheel = nullptr;
    }
    view_.node().setActive(visible);
}

void WebPanel::redraw() {
    stale_ = false;
    drawnArea_ = area();
    drawnDensity_ = screen().density;
    const Vec2 size = drawnArea_.size();
    const Rect whole = Rect::between({0, 0}, size);
    const float pageHeight = page_->html().layOut(size);

    Canvas canvas(size);
    canvas.addBox(whole, Corners::all(cornerRadius));
    cairo_clip(canvas.cairo());
    canvas.fillBox(whole, {}, palette::paper);
    page_->html().draw(canvas, scroll_);
    drawScrollBar(canvas, size, pageHeight, scroll_);

    view_.show(canvas.toPicture());
    // Moves from a lower-left origin to one at mid-screen: on a screen 800 wide, a centre at 200
    // becomes -200.
    view_.node().moveTo(drawnArea_.centre() - screen().size / 2.0f);
}

void WebPanel::onDown() {
    pressedAt_ = lastPointer_ = touches().pointer();
    dragged_ = false;
    speed_ = 0;
}

void WebPanel::onDrag() {
    const Vec2 pointer = touches().pointer();
    dragged_ |= glm::distance(pointer, pressedAt_) > tapSlop;
    // lastPointer_ stays at the press until the slop is passed, so the first real drag makes up
    // the whole distance.
    if (!dragged_) return;
    speed_ = pointer.y - std::exchange(lastPointer_, pointer).y;
    scrollTo(scroll_ + speed_);
}

void WebPanel::onTap() {
    if (dragged_) return;
    // The pointer counts upwards and the page downwards: with the top edge at 580, a press at 500
    // and a scroll of 120, the page point is 200.
    const Vec2 point{pressedAt_.x - area().x, area().yMax() - pressedAt_.y + scroll_};
    if (const std::optional<std::string> link = page_->html().linkAt(point)) follow(*link);
}

void WebPanel::onWheel(float notches) {
    speed_ = 0;
    scrollTo(scroll_ - notches * wheelStep);
}

void WebPanel::scrollTo(float offset) {
    // A page shorter than the view gives an end of 0 and cannot scroll.
    const float end = std::max(0.0f, page_->html().layOut(area().size()) - area().height);
    offset = std::clamp(offset, 0.0f, end);
    stale_ |= offset != scroll_;
    scroll_ = offset;
}

void WebPanel::follow(const std::string& link) {
    if (link.starts_with('#')) return scrollTo(page_->html().offsetOf(link.substr(1)).value_or(0));
    const std::optional<std::string> address = page_->html().resolve(link);
    if (!address) return;
    if (world().service<SessionScope>().covers(*address)) {
        // The new page copies the session before open() releases the old page that holds it.
        open(std::make_unique<WebPage>(*address, page_->session()));
    } else {
        browser().open(*address);
    }
}

} // namespace grelo::platform
