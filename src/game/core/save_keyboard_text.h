#pragma once

#include <string>
#include <string_view>

namespace grelo {

/// Holds what was typed when the player cancels the keyboard, so that it is not lost. A screen feeds it every frame
/// while the keyboard is open.
class SaveKeyBoardText {
public:
    /// The one holder, which hears the keyboard's cancels.
    static SaveKeyBoardText& Instance();

    void setSaveFlag() { saveFlag = true; }
    /// Takes the text, without its line feeds, after a cancel and while nothing is held yet.
    void setSaveText(std::string_view text);
    /// Hands a held text over, if there is one, and resets.
    void setInitSaveText(std::string& text);
    void reset() { *this = {}; }

    bool saveFlag = false;
    std::string saveText;
};

} // namespace grelo
