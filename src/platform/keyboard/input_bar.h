#pragma once

#include <string>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "platform/keyboard/line_editor.h"

namespace grelo {
class Label;
class Sprite;
struct KeyEvent;
} // namespace grelo

namespace grelo::platform {

/// The bar at the foot of the screen in which an entry is typed. It goes when the entry ends or is destroyed.
class InputBar final : public Component {
public:
    InputBar(TextEntry& entry, KeyboardLayout layout);

private:
    void onLateStep() override;
    void onDestroy() override;

    void build();
    void buildField(Node& bar, Rect area);
    void refresh();

    void onKey(const KeyEvent& event);
    void onFieldTouched();
    void edit(const KeyEvent& event);
    void finish();
    void cancel();

    Handle<TextEntry> entry_;
    KeyboardLayout layout_;
    LineEditor editor_;
    /// What the input method has not committed yet. It shows at the caret.
    std::string composition_;
    bool cancelled_ = false;

    Vec2 builtFor_{};
    /// Where the text shows, in the world.
    Rect textArea_;
    /// How far a long line has moved to the left.
    float scroll_ = 0;
    double lastEditTime_;
    Handle<Label> text_;
    Handle<Label> hint_;
    Handle<Sprite> caret_;
    Handle<Sprite> highlight_;
    Handle<Sprite> selection_;
};

} // namespace grelo::platform
