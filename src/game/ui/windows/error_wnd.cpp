/*
 * Builds the two error pop-ups and lets callers change them at any time. Each setter stores its
 * value in a member, which `InitView` reads when it makes the widgets. Where a widget that exists
 * already must follow, the setter updates it through its handle, which is empty until then. The
 * button handlers hide the pop-up first and run the caller's action last.
 */
#include "game/ui/windows/error_wnd.h"

#include "game/core/text.h"
#include "game/ui/app_manager.h"
#include "game/ui/kit/ui_hooks.h"
#include "game/ui/scene_switch.h"
#include "game/ui/sound_player.h"

namespace grelo {

AlertWindow::AlertWindow(Vec2 size)
    : Popup({.size = size,
             .frame = "window_009",
             .layer = LayerName::Error,
             .depth = -20,
             .curtain = Curtain::Double,
             .portraitSize = {0.9f, 0.5f}}) {}

void AlertWindow::ChangeExplain(std::string text) {
    message = std::move(text);
    if (explain) explain->ChangeText(message);
}

// The web view comes back in `onClosed`, but the wait overlays return only when `ErrorWnd::Hide`
// is asked for them.
void AlertWindow::Rise() {
    open();
    appManager().loadAndServerObjActive(false);
    uiHooks().showWebView(false);
}

GUI3DTextBase& AlertWindow::addExplain(const View& view, int fontSize, float y, float room) {
    const float width = 0.9f * view.width();
    // Wrapping and fitting share one width, so that the text shrinks only when its wrapped lines
    // are too tall for `room`.
    explain = view.text("explain", message, fontSize).at(0.5f, y).spaced(1.2f).wrapped(width);
    return explain->fitted(width, room * view.height());
}

void AlertWindow::onClosed() {
    uiHooks().showWebView(true);
}

ErrorWnd::ErrorWnd() : AlertWindow({0.40375f, 0.76875f}) {}

void ErrorWnd::InitView(const View& view) {
    addExplain(view, 44, 0.6f, 0.62f).colored(color_);
    btn_ = view.button("btn", buttonPicture(), bind(&ErrorWnd::OnYes)).at(0.5f, 0.17f);
}

const char* ErrorWnd::buttonPicture() const {
    return face_ == ButtonFace::Yes ? "button_022" : "button_193";
}

void ErrorWnd::ChangeTextColor(Color color) {
    color_ = color;
    if (explain) explain->ChangeColor(color);
}

void ErrorWnd::ChangeBtnTex(ButtonFace face) {
    face_ = face;
    if (btn_) btn_->changeFaces(buttonPicture());
}

void ErrorWnd::ChangeYesBtnFunc(Action action, Sound sound) {
    action_ = std::move(action);
    sound_ = sound;
}

void ErrorWnd::Hide(bool returnMask) {
    setActive(false);
    // Keeps one notice's colour from tinting the next. The button's face, the action and the sound
    // are left alone.
    color_ = Palette::ink;
    if (returnMask) {
        appManager().loadMaskActive(true, false);
        appManager().loadAndServerObjActive(true);
    }
}

void ErrorWnd::OnYes() {
    playSE(sound_);
    // Hidden before the action runs, so that an action that raises this same pop-up again is not
    // undone by this press.
    Hide();
    action_();
}

NetworkErrorWnd::NetworkErrorWnd() : AlertWindow({0.50375f, 0.50875f}) {
    message = T::_("NetworkErrorWnd#179");
}

void NetworkErrorWnd::InitView(const View& view) {
    addExplain(view, 52, 0.65f, 0.52f);
    const View::YesNo buttons = view.yesNo(0.2f, bind(&NetworkErrorWnd::OnYes), bind(&NetworkErrorWnd::OnNo));
    buttons.yesBtn->sound("tap");
    noBtn_ = buttons.noBtn;
    noBtn_->sound(noSound_);
}

void NetworkErrorWnd::ChangeNoBtnFunc(Action action, Sound sound) {
    onNo_ = std::move(action);
    noSound_ = sound;
    // The button holds a sound of its own, so one that is already built must be told too.
    if (noBtn_) noBtn_->sound(sound);
}

void NetworkErrorWnd::OnYes() {
    Hide();
    onYes_();
}

void NetworkErrorWnd::OnNo() {
    Hide();
    if (onNo_) return onNo_();
    CommonFunc::changeScene("Title", true, false);
}

} // namespace grelo
