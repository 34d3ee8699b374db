#pragma once

#include <string>

#include "game/ui/kit/confirm_popup.h"

namespace grelo {

/// Whether the player's level is still too low to yell.
bool isYellBeginner();

/// Asks whether to spend a ticket on a yell. A beginner is only told to wait, and gets one button to close it.
class YellConfirm : public ConfirmPopup {
protected:
    /// The heights are fractions of the window.
    YellConfirm(PopupStyle style, int fontSize, float textY, float buttonY);

    /// `noticeKey` has places for the name of the level and the level needed.
    void explain(const std::string& question, const char* noticeKey);
};

} // namespace grelo
