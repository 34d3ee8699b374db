/*
 * Runs the life of a pop-up: build makes the view, Rise starts the entrance, Hide starts the way
 * out, and tearDown destroys the view and tells the owner. Entrances and exits are tasks that move
 * or scale the view a step each frame, and motion_ holds the current one, which is stopped before
 * another takes its place. The pop-ups share one list of those that hide the menu, which decides
 * when its buttons may return.
 */
#include "game/ui/kit/popup.h"

#include <algorithm>
#include <vector>

#include "engine/base/fault.h"
#include "engine/base/scope_exit.h"
#include "game/core/screen_geometry.h"
#include "game/core/text.h"
#include "game/ui/app_manager.h"
#include "game/ui/kit/ui_hooks.h"
#include "game/ui/loading.h"
#include "game/ui/messages.h"
#include "game/ui/scene_switch.h"

namespace grelo {
namespace {

// Units a frame.
constexpr float slideInStep = 200;
constexpr float slideOutStep = 2000;

// One scale a frame: full size at the sixth, a dip to 0.8, then 0.95 before popIn sets exactly 1.
constexpr std::array popInScales{0.3f, 0.45f, 0.6f, 0.75f, 0.9f, 1.0f, 0.85f, 0.8f, 0.95f};

// Pop-ups that keep the menu hidden. One hands over to the next while sliding out, so the menu waits for the last.
std::vector<const Popup*>& menuHiders() {
    static std::vector<const Popup*> hiders;
    return hiders;
}

void leaveBrokenScreen() {
    showError(T::_("Popup#broken"), [] { CommonFunc::changeScene("Title", true, false); });
}

} // namespace

Popup::Popup(PopupStyle style) : style(std::move(style)) {
    node().setActive(false);
}

Popup::~Popup() {
    // The list holds bare pointers, so a pop-up destroyed while open must leave it, or the menu
    // would go on waiting for it.
    std::erase(menuHiders(), this);
}

void Popup::hideMenu() {
    // Entered only once, even if the view is rebuilt while open, because releaseMenu removes a
    // single entry.
    if (std::ranges::find(menuHiders(), this) == menuHiders().end()) menuHiders().push_back(this);
    uiHooks().showMenuButtons(false);
}

void Popup::releaseMenu() {
    const auto mine = std::ranges::find(menuHiders(), this);
    if (mine == menuHiders().end()) return;
    menuHiders().erase(mine);
    if (menuHiders().empty() && menuReturns()) uiHooks().showMenuButtons(true);
}

void Popup::offerMenu() {
    if (menuHiders().empty()) uiHooks().showMenuButtons(true);
}

void Popup::setActive(bool isActive) {
    // Reopening during the way out finishes the old closing first, with its onClosed and
    // afterClose. Reopening a pop-up that is fully open skips this and just replaces the view.
    if (!isActive || leaving_) tearDown();
    if (isActive) build();
}

void Popup::open() {
    setActive(true);
    Rise();
}

void Popup::Rise() {
    if (!isOpen()) setActive(true);
    // An open pop-up may have had its node switched off to step aside, in which case build has not
    // run to switch it on.
    node().setActive(true);
    appManager().loadMaskActive(false, false);

    motion_.stop();
    switch (style.entrance) {
    case Entrance::Slide: motion_ = start(slideIn()); break;
    case Entrance::PopIn: motion_ = start(popIn()); break;
    case Entrance::InPlace: onOpened(); break;
    }
}

void Popup::Hide() {
    if (!isOpen()) return;
    if (style.entrance == Entrance::InPlace) return tearDown();
    // Set before onLeaving, so that a Hide called from that hook returns at the isOpen check.
    leaving_ = true;
    onLeaving();
    motion_.stop();
    motion_ = start(slideOut());
}

void Popup::build() {
    motion_.stop();
    if (view_) view_.node().destroy();
    destroy(curtain_);
    destroy(nearCurtain_);

    // Among pop-ups of one depth, the one opened last is in front.
    if (Node* parent = node().parent()) node().setParent(*parent, Node::Keep::Local);
    node().setActive(true);
    node().layer = style.layer;
    node().setWorldPosition(Vec3(Vec2(node().worldPosition()), style.depth));

    const View screen(node());
    // Beside the window, not in it, so that they stand still while it slides.
    if (style.curtain == Curtain::Double) {
        curtain_ = screen.curtain("LoadBG3D");
        nearCurtain_ = screen.curtain("LoadBG3DShort", CommonFunc::getScreenCurtain(false));
    } else if (style.curtain != Curtain::None) {
        curtain_ = screen.curtain("CurtainDefault3D", CommonFunc::getScreenCurtain(style.farmCurtain));
        curtain_->sprite().visible = style.curtain == Curtain::Dim;
    }
    const bool turned = CommonFunc::isPortrait() && style.portraitSize.x > 0;
    view_ = screen.group("GUI", screen.part(style.centre, turned ? style.portraitSize : style.size));
    if (!style.frame.empty()) view_.frame("parentPopBG", style.frame).blocking();

    if (style.hidesMenu) hideMenu();
    if (style.showsMenu) offerMenu();
    if (style.hidesMenuView) uiHooks().showMenuView(false);
    // Half a window has no way out, and whoever opened it is ended by the same Fault.
    ScopeExit giveUp([this] {
        // Dropped before tearDown, which would otherwise run the caller's follow-up for a window
        // that was never finished.
        afterClose = {};
        guarded([this] { tearDown(); });
        // A failure on the Error layer does not ask for yet another error message.
        if (style.layer != LayerName::Error) guarded(leaveBrokenScreen);
    });
    InitView(View(view_));
    giveUp.cancel();
    CommonFunc::loadScreenIndicator(false);
}

void Popup::tearDown() {
    motion_.stop();
    leaving_ = false;
    node().setActive(false);
    // Without a view there is nothing to end, so a repeated call does not reach the menu or the
    // callbacks again.
    if (!view_) return;

    std::exchange(view_, {}).node().destroy();
    destroy(curtain_);
    destroy(nearCurtain_);
    // Leaves the list before offerMenu looks at it, or this pop-up's own entry would keep the
    // buttons hidden.
    releaseMenu();
    if (style.showsMenu) offerMenu();
    if (style.hidesMenuView && menuReturns()) uiHooks().showMenuView(true);
    // Taken first: `onClosed` may open the pop-up again, with a new one.
    const Action after = std::exchange(afterClose, {});
    onClosed();
    after();
}

float Popup::offscreenY() const {
    // The offset that puts the window's top edge at minus half the screen height: with yMax 320
    // and a height of 1280 it is -960.
    return -view_.box().yMax() - screenGeometry().m_screen_height / 2;
}

Task Popup::slideIn() {
    // From -960 the steps are -960, -760, -560, -360 and -160; the next would be 40, so the loop
    // ends and the line after it sets exactly 0.
    for (float y = offscreenY(); y <= 0; y += slideInStep) {
        view_.node().position.y = y;
        co_await nextFrame();
    }
    view_.node().position.y = 0;
    onOpened();
}

Task Popup::popIn() {
    for (const float scale : popInScales) {
        view_.node().scale = Vec2(scale);
        co_await nextFrame();
    }
    view_.node().scale = Vec2(1);
    onOpened();
}

Task Popup::slideOut() {
    do {
        co_await nextFrame();
        view_.node().position.y -= slideOutStep;
    } while (view_.node().position.y > offscreenY());
    // Stays the last step, because tearDown stops motion_, which is this very task.
    tearDown();
}

} // namespace grelo
