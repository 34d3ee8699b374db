#pragma once

#include <string>

#include "game/ui/kit/popup.h"
#include "game/ui/sound.h"

namespace grelo {

/// The shell that the two global error pop-ups share: above everything, and with the wait overlays taken down.
class AlertWindow : public Popup {
public:
    /// The message, colour and actions stay as the last caller left them.
    void ChangeExplain(std::string text);
    /// A second call while it is shown slides it in again with whatever has been set since.
    void Rise();

protected:
    explicit AlertWindow(Vec2 size);

    /// Its middle stands at `y`, and it shrinks to fit `room`; both are fractions of the window's height.
    GUI3DTextBase& addExplain(const View& view, int fontSize, float y, float room);

    std::string message;
    Handle<GUI3DTextBase> explain;

private:
    void onClosed() override;
};

/// The one pop-up for an error or a notice that the player must acknowledge. `showError` is the short way to use it.
class ErrorWnd final : public AlertWindow {
public:
    enum class ButtonFace { Close, Yes };

    ErrorWnd();

    /// Until the pop-up is next hidden.
    void ChangeTextColor(Color color);
    /// Until it is changed again: the notice that set it puts it back.
    void ChangeBtnTex(ButtonFace face);
    /// The button plays `sound` and hides the pop-up before it runs the action, so it never leads nowhere.
    void ChangeYesBtnFunc(Action action, Sound sound = "back");
    /// At once. `returnMask` raises the wait overlays again.
    void Hide(bool returnMask = false);

private:
    void InitView(const View& view) override;
    void OnYes();
    const char* buttonPicture() const;

    Handle<GUI3DTextureBase> btn_;
    Color color_ = Palette::ink;
    ButtonFace face_ = ButtonFace::Close;
    Action action_;
    Sound sound_ = "back";
};

/// The one pop-up for a failed exchange with a server: Yes tries again, No gives up.
class NetworkErrorWnd final : public AlertWindow {
public:
    NetworkErrorWnd();

    /// Either button plays its sound and hides the pop-up before it runs its action.
    void ChangeYesBtnFunc(Action action) { onYes_ = std::move(action); }
    /// Without an action, or once its owner is gone, No returns to the title. Until a caller sets it, No plays "back".
    void ChangeNoBtnFunc(Action action, Sound sound);
    /// What No plays, as the last caller left it.
    Sound noSound() const { return noSound_; }
    /// At once.
    void Hide() { setActive(false); }

private:
    void InitView(const View& view) override;
    void OnYes();
    void OnNo();

    Handle<GUI3DTextureBase> noBtn_;
    Action onYes_;
    Action onNo_;
    Sound noSound_ = "back";
};

} // namespace grelo
