/*
 * Copies text to the clipboard and turns the outcome of a keyboard input into a plain string,
 * showing the player a message where one is due.
 */
#include "game/ui/device_messages.h"

#include "engine/io/strings.h"
#include "engine/scene/screen.h"
#include "game/core/text.h"
#include "game/ui/messages.h"
#include "platform/clipboard.h"

namespace grelo::CommonFunc {
namespace {

constexpr int portraitExcerptLength = 28;
constexpr int landscapeExcerptLength = 38;

} // namespace

void setClipBoard(const std::string& clipText, bool showWnd) {
    platform::clipboard().setText(clipText);
    if (!showWnd) return;
    // In portrait a text of 28 UTF-16 units stays whole, while one of 29 is cut to 28 and gets the
    // suffix below.
    std::string excerpt = utf16Left(clipText, screen().portrait() ? portraitExcerptLength : landscapeExcerptLength);
    if (excerpt != clipText) excerpt += T::_("CommonFunc#4546");
    showMessage(T::_("CommonFunc#4548", excerpt));
}

std::string ShowKeyBoardInputResult(const std::optional<std::string>& text, platform::KeyboardStatus status) {
    std::string message = text ? "" : T::_("CommonFunc#4791");
    if (status == platform::KeyboardStatus::LostFocus) message += "\n" + T::_("CommonFunc#4794");
    if (status == platform::KeyboardStatus::Canceled) message += "\n" + T::_("CommonFunc#4797");
    if (!message.empty()) showMessage(message);
    // The caller cannot tell an empty input from a missing one; only the message differs.
    return text.value_or("");
}

} // namespace grelo::CommonFunc
