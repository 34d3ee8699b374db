#pragma once

#include <memory>
#include <string>

#include "engine/scene/world.h"

namespace grelo::platform {

class InputBar;

enum class KeyboardStatus { Visible, Done, Canceled, LostFocus };
enum class KeyboardLayout {
    Default,
    NumberPad,
    /// The number pad, for a screen that checks the entry itself: what is typed or pasted stays as it is.
    NumberPadAsTyped,
};

/// One opening of the keyboard, to be polled each frame. Destroying it switches the keyboard off.
class TextEntry final : public Object {
public:
    explicit TextEntry(std::string initialText) : text(std::move(initialText)) {}

    bool visible() const { return status == KeyboardStatus::Visible; }

    /// What has been typed so far; it stays after the keyboard has closed, also after a cancel.
    std::string text;
    KeyboardStatus status = KeyboardStatus::Visible;
};

/// The on-screen keyboard: on a desktop, a one-line input bar that covers the game's touches while it is open.
/// Enter is done and Escape cancels.
class Keyboard final : public Service {
public:
    /// An entry that is still open loses its focus.
    [[nodiscard]] std::unique_ptr<TextEntry> open(std::string text, KeyboardLayout layout = KeyboardLayout::Default);
    bool visible() const;

    /// Reports a cancel. The entry stays visible for the rest of that frame's steps, so its text can still be saved.
    Action onCancel;

private:
    Handle<TextEntry> entry_;
    Handle<InputBar> bar_;
};

inline Keyboard& keyboard() {
    return world().service<Keyboard>();
}

} // namespace grelo::platform
