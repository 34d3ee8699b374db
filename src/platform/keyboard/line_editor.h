#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/keyboard.h"

namespace grelo::platform {

/// One line of text and the caret in it, which starts at the end and never stands inside a character.
class LineEditor {
public:
    /// In UTF-16 units. Screens cut to their own limits; this one only bounds a careless paste.
    static constexpr int maxLength = 2000;

    LineEditor(std::string_view text, KeyboardLayout layout);

    const std::string& text() const { return text_; }
    /// A byte offset into the text.
    std::size_t caret() const { return caret_; }

    /// Leaves out control characters, and on the number pad everything but digits.
    void insert(std::string_view typed);
    void eraseBefore();
    void eraseAfter();
    void moveLeft() { caret_ = previous(); }
    void moveRight() { caret_ = next(); }
    void moveToStart() { caret_ = 0; }
    void moveToEnd() { caret_ = text_.size(); }

private:
    std::size_t previous() const;
    std::size_t next() const;

    KeyboardLayout layout_;
    std::string text_;
    std::size_t caret_;
};

} // namespace grelo::platform
