/*
 * Runs a slideshow behind a waiting window. `Rise` lists the pictures, and `onStep` then takes
 * each through fading in, holding and fading out. `FadeOutHide` only raises a flag that `onStep`
 * acts on, while `onClosed` empties the list, which stops the stepping.
 */
#include "game/ui/windows/window.h"

#include "engine/scene/world.h"
#include "game/core/fade.h"
#include "game/core/text.h"
#include "game/ui/loading.h"
#include "game/ui/transition_image.h"

namespace grelo {
namespace {

constexpr float windowDepth = -15;
constexpr float pictureDepth = -8;
constexpr float lineWidth = 0.88f;

int oneSecond() {
    return world().targetFrameRate;
}

/// Three seconds at 30 or 60 frames a second.
int showFrames() {
    return oneSecond() < 31 ? 90 : 180;
}

} // namespace

Window::Window(Vec2 size)
    : Popup({.size = size,
             .layer = LayerName::DLView,
             .depth = windowDepth,
             .curtain = Curtain::Clear,
             .entrance = Entrance::InPlace}),
      headline(T::_("Window#198")),
      transImg_(node().spawn<TransitionImage>("transitionImage")) {
    transImg_.cacheFlg = true;
    transImg_.setLayer(LayerName::DLView);
    // The picture hangs from the window's own node, so its depth is the difference: -8 - (-15) =
    // 7, which is behind the window, as smaller is in front.
    transImg_.node().position.z = pictureDepth - windowDepth;
}

void Window::InitView(const View& view) {
    explain0 = addLine(view, "explain0", headline, 56, 0.85f);
    addLine(view, "explain1", T::_("Window#211"), 50, 0.5f);
}

GUI3DTextBase& Window::addLine(const View& view, std::string name, std::string text, int fontSize, float y) const {
    auto& line = view.text(std::move(name), std::move(text), fontSize).at(0.5f, y, Anchor::UpperCenter);
    return line.spaced(1.2f).wrapped(lineWidth * view.width());
}

void Window::Rise() {
    Popup::Rise();
    // Raising the window again calls off a `FadeOutHide` that has not finished.
    hiding_ = false;
    refillPictures();
    CommonFunc::loadScreenIndicator(true);
}

void Window::refillPictures() {
    if (transImg_.idList.empty()) transImg_.setIDList();
}

void Window::FadeOutHide() {
    // With no picture on show there is nothing to fade, and the window hides at once.
    hiding_ = isOpen() && transImg_.isShown();
    if (!hiding_) Hide();
}

void Window::changeText(std::string text) {
    headline = std::move(text);
    if (explain0) explain0->ChangeText(headline);
}

void Window::onClosed() {
    hiding_ = false;
    transImg_.node().setActive(false);
    // New pictures may have been downloaded by the next time.
    transImg_.idList.clear();
    CommonFunc::loadScreenIndicator(false);
}

void Window::onStep() {
    if (transImg_.idList.empty()) return;
    if (!transImg_.isShown()) {
        showNextPicture();
    } else if (transImg_.fade.isFade()) {
        if (transImg_.fade.update() && hiding_) Hide();
    } else if (hiding_ || ++heldFrames_ > showFrames()) {
        transImg_.fade.ready(false, oneSecond());
    }
}

void Window::showNextPicture() {
    transImg_.setImage();
    transImg_.fade.ready(true, oneSecond());
    heldFrames_ = 0;
}

} // namespace grelo
