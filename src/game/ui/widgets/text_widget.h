#pragma once

#include <string>

#include "engine/text/label.h"
#include "game/ui/widgets/palette.h"
#include "game/ui/widgets/widget.h"

namespace grelo {

/// A text on a screen. Its lines align with its anchor's side unless `aligned` says otherwise.
class GUI3DTextBase final : public WidgetOf<GUI3DTextBase> {
public:
    GUI3DTextBase(Rect box, std::string text, int fontSize);

    /// As it was given, before any wrapping.
    const std::string& text() const { return text_; }
    Label& label() const { return label_; }
    int fontSize() const { return fontSize_; }

    void ChangeText(std::string text);
    void ChangeColor(Color color) { label_.color = color; }
    void ChangeFontSize(int fontSize);

    GUI3DTextBase& colored(Color color);
    GUI3DTextBase& bold();
    GUI3DTextBase& aligned(TextAlignment alignment);
    /// White and bold with a brown rim, for text over scenery.
    GUI3DTextBase& outlined(Color color = Palette::white);
    /// Opens the lines up; 1 is the usual distance.
    GUI3DTextBase& spaced(float factor);
    /// Shows colour tags as they are typed. For what players write.
    GUI3DTextBase& verbatim();
    /// Breaks this and every later text into lines no wider than `width`.
    GUI3DTextBase& wrapped(float width);
    /// Shrinks the font of this and every later text as far as needed. A height of 0 sets no limit.
    GUI3DTextBase& fitted(float width, float height = 0);
    /// As `fitted`, but below the size that is still easy to read too: for an amount that must show whole however
    /// many digits it has.
    GUI3DTextBase& fittedWhole(float width);

private:
    Rect localBounds() const override { return label_.localBounds(); }
    void setAnchor(Anchor anchor) override;
    GUI3DTextBase& layOut();
    /// The text broken into lines of the wrapping width in the label's style.
    const std::string& broken();
    bool overflows() const;

    Label& label_;
    std::string text_;
    int fontSize_;
    float wrapWidth_ = 0;
    Vec2 room_{};
    int smallest_;
    bool ownAlignment_ = false;
    /// The last text broken, and in what style and width: a row sets its text's options one by one.
    std::string brokenFrom_, broken_;
    TextStyle brokenStyle_;
    float brokenWidth_ = 0;
};

} // namespace grelo
