/*
 * The keyboard's cancel raises the flag, the next setSaveText keeps the text, and setInitSaveText
 * hands it over and clears both.
 */
#include "game/core/save_keyboard_text.h"

#include "engine/io/strings.h"
#include "platform/keyboard.h"

namespace grelo {
namespace {

class KeyboardTextHolder final : public Service {
public:
    KeyboardTextHolder() {
        platform::keyboard().onCancel = bindTo(*this, [this] { held.setSaveFlag(); });
    }

    SaveKeyBoardText held;
};

} // namespace

SaveKeyBoardText& SaveKeyBoardText::Instance() {
    return world().service<KeyboardTextHolder>().held;
}

void SaveKeyBoardText::setSaveText(std::string_view text) {
    // The check for an empty saveText keeps later frames from overwriting what was caught first.
    if (saveFlag && saveText.empty()) saveText = replaceAll(text, "\n", "");
}

void SaveKeyBoardText::setInitSaveText(std::string& text) {
    if (saveFlag && !saveText.empty()) text = saveText;
    reset();
}

} // namespace grelo
