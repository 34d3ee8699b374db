#include "platform/keyboard.h"

#include "platform/keyboard/input_bar.h"
#include "platform/overlay/overlay.h"

namespace grelo::platform {

std::unique_ptr<TextEntry> Keyboard::open(std::string text, KeyboardLayout layout) {
    if (visible()) entry_->status = KeyboardStatus::LostFocus;
    destroy(bar_);
    auto entry = std::make_unique<TextEntry>(std::move(text));
    entry_ = *entry;
    bar_ = overlay().spawn<InputBar>("InputBar", *entry, layout);
    return entry;
}

bool Keyboard::visible() const {
    return entry_ && entry_->visible();
}

} // namespace grelo::platform
