#pragma once

#include <memory>
#include <string>

#include "game/ui/kit/view.h"
#include "platform/keyboard.h"

namespace grelo {

struct KeyboardRules {
    platform::KeyboardLayout layout = platform::KeyboardLayout::Default;
    /// In UTF-16 units; 0 for no limit. A longer entry is cut.
    int maxLength = 0;
    /// A cancel takes what has been typed, if anything, instead of dropping it.
    bool keepsCancelled = false;
    /// The global menu's buttons step aside while the keyboard is open, for a screen that shows them.
    bool hidesMenu = false;
};

/// The keyboard for a screen that shows the text in its own way. The screen is dimmed while it is open.
class KeyboardInput : public Component {
public:
    using TextHandler = Callback<const std::string&>;

    explicit KeyboardInput(const View& view, KeyboardRules rules = {}) : view_(view), rules_(rules) {}

    /// Plays "tap" and opens the keyboard, unless it is open. `onText` gets the finished entry without line feeds.
    /// After a cancel the player is told so instead.
    void open(const std::string& startText, TextHandler onText);
    bool isOpen() const { return entry_ != nullptr; }
    /// The entry last handed over is what a cancelled keyboard kept, not a finished one.
    bool tookCancelled() const { return tookCancelled_; }

    /// Runs whenever the keyboard closes, however it ended, before the entry is handed over.
    Action onClosed;

private:
    void onStep() override;
    void finish();

    View view_;
    KeyboardRules rules_;
    std::unique_ptr<platform::TextEntry> entry_;
    Handle<GUI3DTextureBase> curtain_;
    TextHandler onText_;
    bool tookCancelled_ = false;
};

struct KeyboardFieldStyle {
    /// In the units of the view that it is added to.
    Rect area;
    /// Shown faintly while the field is empty.
    std::string hint = {};
    KeyboardRules rules = {};
    int fontSize = 52;
    std::string picture = "parts_024";
};

/// A one-line text that a tap opens for typing.
///
///     name = view.add<KeyboardField>("nameBG", KeyboardFieldStyle{.area = view.part({0.5f, 0.4f}, {0.7f, 0.12f})});
class KeyboardField final : public KeyboardInput {
public:
    KeyboardField(const View& view, KeyboardFieldStyle style);

    const std::string& text() const { return text_; }
    void setText(std::string text);

    /// The player has finished an entry.
    Action onChange;

private:
    void OnEdit();
    void take(const std::string& text);

    std::string text_;
    std::string hint_;
    Handle<GUI3DTextBase> label_;
};

} // namespace grelo
