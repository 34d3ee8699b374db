#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/keyboard.h"

namespace grelo::platform {

/// One line of text and the caret in it, which starts at the end and never stands inside a character. The selection
/// runs from its anchor to the caret; typing replaces it.
class LineEditor {
public:
    /// In UTF-16 units. Screens cut to their own limits; this one only bounds a careless paste.
    static constexpr int maxLength = 2000;

    LineEditor(std::string_view text, KeyboardLayout layout);

    const std::string& text() const { return text_; }
    /// A byte offset into the text.
    std::size_t caret() const { return caret_; }

    /// Byte offsets of the selection's ends, the first no later than the second; equal when nothing is selected.
    std::size_t selectionStart() const { return std::min(anchor_, caret_); }
    std::size_t selectionEnd() const { return std::max(anchor_, caret_); }
    std::string_view selected() const;

    /// Leaves out control characters, and on the number pad everything but digits.
    void insert(std::string_view typed);
    /// The selection, or else the character before or after the caret.
    void eraseBefore();
    void eraseAfter();
    /// With `extend` the anchor stays, so the selection follows the caret; without it, a selection ends.
    void moveLeft(bool extend = false);
    void moveRight(bool extend = false);
    void moveToStart(bool extend = false) { moveTo(0, extend); }
    void moveToEnd(bool extend = false) { moveTo(text_.size(), extend); }
    void selectAll();

private:
    void moveTo(std::size_t caret, bool extend);
    /// False when nothing was selected.
    bool eraseSelection();
    std::size_t previous() const;
    std::size_t next() const;

    KeyboardLayout layout_;
    std::string text_;
    std::size_t caret_;
    std::size_t anchor_;
};

} // namespace grelo::platform
