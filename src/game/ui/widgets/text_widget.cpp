/*
 * Keeps the text as it was given apart from what the label draws. Options that affect the size or
 * the line breaks end in `layOut`, which picks the font size and writes the label's text, so they
 * can be set in any order.
 */
#include "game/ui/widgets/text_widget.h"

#include "game/ui/widgets/line_breaking.h"

namespace grelo {
namespace {

constexpr int smallestFontSize = 20;
constexpr float outlinePerFontSize = 0.055f;

} // namespace

GUI3DTextBase::GUI3DTextBase(Rect box, std::string text, int fontSize)
    : WidgetOf(box),
      label_(node().add<Label>()),
      text_(std::move(text)),
      fontSize_(fontSize),
      smallest_(smallestFontSize) {
    label_.color = Palette::ink;
    at(0.5f, 0.5f);
    layOut();
}

void GUI3DTextBase::ChangeText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    layOut();
}

void GUI3DTextBase::ChangeFontSize(int fontSize) {
    fontSize_ = fontSize;
    layOut();
}

GUI3DTextBase& GUI3DTextBase::colored(Color color) {
    ChangeColor(color);
    return *this;
}

GUI3DTextBase& GUI3DTextBase::bold() {
    label_.style.bold = true;
    return layOut();
}

GUI3DTextBase& GUI3DTextBase::aligned(TextAlignment alignment) {
    // From now on a change of anchor leaves the alignment alone.
    ownAlignment_ = true;
    label_.style.alignment = alignment;
    return *this;
}

GUI3DTextBase& GUI3DTextBase::outlined(Color color) {
    // Follows the size asked for, not the shrunk one: a size of 40 gives a rim of 2.2.
    label_.outlineWidth = outlinePerFontSize * static_cast<float>(fontSize_);
    label_.outlineColor = Palette::outline;
    return colored(color).bold();
}

GUI3DTextBase& GUI3DTextBase::spaced(float factor) {
    // Starts from the default spacing, so a second call replaces the first instead of adding to
    // it.
    label_.style.lineSpacing = TextStyle().lineSpacing * factor;
    return layOut();
}

GUI3DTextBase& GUI3DTextBase::verbatim() {
    label_.style.richText = false;
    return layOut();
}

GUI3DTextBase& GUI3DTextBase::wrapped(float width) {
    wrapWidth_ = width;
    return layOut();
}

GUI3DTextBase& GUI3DTextBase::fitted(float width, float height) {
    room_ = {width, height};
    return layOut();
}

GUI3DTextBase& GUI3DTextBase::fittedWhole(float width) {
    smallest_ = 2;
    return fitted(width);
}

void GUI3DTextBase::setAnchor(Anchor anchor) {
    label_.anchor = anchor;
    // Relies on the anchors being numbered in rows of three, with their columns in the order of
    // the alignments.
    if (!ownAlignment_) label_.style.alignment = static_cast<TextAlignment>(static_cast<int>(anchor) % 3);
}

// Starts again from the size asked for, so a shorter text regains its full size. Steps of 2 end at
// the first size that fits or is not above `smallest_`: 30 goes down to 20 at most, 25 to 19, and
// the text stays at that size even if it still overflows. A wrapped text is broken anew for each
// size, since smaller characters move the breaks.
GUI3DTextBase& GUI3DTextBase::layOut() {
    for (label_.style.fontSize = fontSize_;; label_.style.fontSize -= 2) {
        label_.text = wrapWidth_ > 0 ? broken() : text_;
        if (label_.style.fontSize <= smallest_ || !overflows()) return *this;
    }
}

const std::string& GUI3DTextBase::broken() {
    // The style includes the font size, so each shrinking step breaks the text again, while an
    // option that changes neither text, style nor width reuses the last result.
    if (brokenWidth_ != wrapWidth_ || !(brokenStyle_ == label_.style) || brokenFrom_ != text_) {
        broken_ = breakLines(text_, label_.style, wrapWidth_);
        brokenFrom_ = text_;
        brokenStyle_ = label_.style;
        brokenWidth_ = wrapWidth_;
    }
    return broken_;
}

bool GUI3DTextBase::overflows() const {
    return (room_.x > 0 && label_.size().x > room_.x) || (room_.y > 0 && label_.size().y > room_.y);
}

} // namespace grelo
