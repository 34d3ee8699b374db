#include "platform/keyboard/line_editor.h"

#include "engine/io/strings.h"

namespace grelo::platform {
namespace {

bool isContinuationByte(char byte) {
    return (byte & 0xC0) == 0x80;
}

std::string acceptable(std::string_view typed, KeyboardLayout layout) {
    const bool digitsOnly = layout == KeyboardLayout::NumberPad;
    // Folding turns the full-width digits of a Chinese input method into plain ones.
    std::string text = digitsOnly ? foldForSearch(typed) : validUtf8(typed);
    std::erase_if(text, [digitsOnly](unsigned char byte) {
        return digitsOnly ? byte < '0' || byte > '9' : byte < ' ' || byte == '\x7f';
    });
    return text;
}

} // namespace

LineEditor::LineEditor(std::string_view text, KeyboardLayout layout)
    : layout_(layout), text_(validUtf8(text)), caret_(text_.size()), anchor_(caret_) {}

std::string_view LineEditor::selected() const {
    return std::string_view(text_).substr(selectionStart(), selectionEnd() - selectionStart());
}

void LineEditor::insert(std::string_view typed) {
    eraseSelection();
    const std::string added = utf16Left(acceptable(typed, layout_), maxLength - utf16Length(text_));
    text_.insert(caret_, added);
    caret_ += added.size();
    anchor_ = caret_;
}

void LineEditor::eraseBefore() {
    if (eraseSelection() || caret_ == 0) return;
    moveLeft();
    eraseAfter();
}

void LineEditor::eraseAfter() {
    if (!eraseSelection()) text_.erase(caret_, next() - caret_);
}

void LineEditor::moveLeft(bool extend) {
    // Without Shift, a selection collapses to its own edge rather than one character past it.
    moveTo(extend || anchor_ == caret_ ? previous() : selectionStart(), extend);
}

void LineEditor::moveRight(bool extend) {
    moveTo(extend || anchor_ == caret_ ? next() : selectionEnd(), extend);
}

void LineEditor::selectAll() {
    anchor_ = 0;
    caret_ = text_.size();
}

void LineEditor::moveTo(std::size_t caret, bool extend) {
    caret_ = caret;
    if (!extend) anchor_ = caret_;
}

bool LineEditor::eraseSelection() {
    if (anchor_ == caret_) return false;
    const std::size_t start = selectionStart();
    text_.erase(start, selectionEnd() - start);
    caret_ = anchor_ = start;
    return true;
}

std::size_t LineEditor::previous() const {
    std::size_t offset = caret_;
    while (offset > 0 && isContinuationByte(text_[--offset])) {
    }
    return offset;
}

std::size_t LineEditor::next() const {
    std::size_t offset = caret_;
    if (offset < text_.size()) nextCharacter(text_, offset);
    return offset;
}

} // namespace grelo::platform
