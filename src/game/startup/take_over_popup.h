#pragma once

#include "game/ui/kit/popup.h"

namespace grelo {

/// The shell of the take-over pop-ups, which take the place of the settings list while they are open.
class TakeOverPopup : public Popup {
protected:
    static constexpr float usualWidth = 0.47535f;

    /// `backToSettings` shows the list again.
    explicit TakeOverPopup(Action backToSettings, float width = usualWidth);

    void addTitle(const View& view, std::string text) const;
    /// A wrapped text that hangs from a fraction of the window's height.
    GUI3DTextBase& addParagraph(const View& view, std::string name, std::string text, int fontSize, float y) const;
    GUI3DTextureBase& addBackButton(const View& view, std::string name);
    void goBack();

private:
    Action backToSettings_;
};

} // namespace grelo
