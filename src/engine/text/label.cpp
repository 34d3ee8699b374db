/*
 * Lays out a label's text when it is stale and paints it with cached glyphs rendered at their size
 * on the screen. Painting first gathers a fill for each glyph with ink, rims before letters, and
 * draws them only once no glyph is missing. After one paint given up for missing glyphs, later
 * ones ask the cache not to put them off.
 */
#include "engine/text/label.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/gfx/painter.h"
#include "engine/scene/node.h"
#include "engine/text/glyph_cache.h"
#include "engine/text/markup.h"

namespace grelo {
namespace {

/// In pixels. Larger text is stretched from glyphs of this size.
constexpr float largestEm = 192;
constexpr float steps = GlyphKey::stepsPerPixel;

/// Sizes are rounded more coarsely as they grow, so that a zoom does not render every glyph anew in every frame.
float roundedEm(float pixels) {
    // 20.3 pixels become 20.5, 50.4 become 50 and 101 become 102.
    const float grain = pixels < 32 ? 0.5f : pixels < 96 ? 1.0f : 2.0f;
    return std::min(std::round(pixels / grain) * grain, largestEm);
}

// The glyph belongs to the cache, which may start afresh between frames, so a fill is good only
// within the paint that made it.
struct Fill {
    const GlyphCache::Glyph* glyph;
    Color color;
    Transform atPen;
};

/// Paints the glyphs of one label, rendered at their size on the screen. Upright ones land on whole pixels.
class GlyphPainter {
public:
    GlyphPainter(Painter& painter, float em, Vec2 topLeft) : painter_(painter), em_(em) {
        toPixels_ = painter.toPixels() * Transform{.x = topLeft.x, .y = topLeft.y};
        const Vec2 zoom = painter.pixelsPerUnit();
        const float pixels = em * std::max(zoom.x, zoom.y);
        renderedEm_ = roundedEm(pixels);
        // Upright means neither turned, skewed nor mirrored, and scaled alike both ways to within
        // a quarter pixel over one em: at an em of 40, scales of 1 and 1.005 differ by 0.2 and
        // pass. Such glyphs are drawn one to one, without stretching.
        upright_ = toPixels_.xAxisY == 0 && toPixels_.yAxisX == 0 && toPixels_.xAxisX > 0 && pixels <= largestEm &&
                   std::abs(toPixels_.xAxisX - toPixels_.yAxisY) * em < 0.25f;
        if (upright_) {
            toPixels_.x = std::round(toPixels_.x);
            toPixels_.y = std::round(toPixels_.y);
        }
    }

    // Must hold before `place` is called, which divides by the rendered size.
    bool legible() const { return renderedEm_ >= 1 && std::isfinite(toPixels_.x + toPixels_.y); }

    /// Adds the glyph to what is filled, or returns false while it is being made.
    bool place(const PlacedGlyph& placed, const Color& color, float outlineWidth, bool mayWait,
               std::vector<Fill>& fills) const {
        GlyphKey key{.index = placed.index, .em = static_cast<std::uint16_t>(renderedEm_ * steps), .face = placed.face};
        // The width goes from units to quarter pixels at the rendered size: 2 units at an em of 40
        // rendered at 60 are 3 pixels, stored as 12.
        key.outline = static_cast<std::uint8_t>(std::min(outlineWidth * renderedEm_ / em_ * steps + 0.5f, 255.0f));

        Transform atPen;
        if (upright_) {
            const Vec2 pen = toPixels_.apply(placed.pen);
            // A pen at 10.3 rounds to 10.25, which gives pixel 10 and a shift of 1, while 10.9
            // rounds to 11 with no shift. Flooring keeps the shift between 0 and 3 for negative
            // positions too.
            const float x = std::round(pen.x * steps) / steps;
            atPen = {.x = std::floor(x), .y = std::round(pen.y)};
            key.shift = static_cast<std::uint8_t>((x - atPen.x) * steps);
        } else {
            atPen = toPixels_ * Transform::from(Vec3(placed.pen, 0), 0, Vec2(em_ / renderedEm_));
        }

        const GlyphCache::Glyph* glyph = painter_.glyphs().get(key, mayWait);
        if (!glyph) return false;
        if (glyph->page) fills.push_back({glyph, color, atPen});
        return true;
    }

    void fill(const Fill& fill) const {
        painter_.fill(painter_.brush(*fill.glyph->page, fill.color), fill.glyph->area, fill.glyph->texels, fill.atPen);
    }

private:
    Painter& painter_;
    Transform toPixels_;
    float em_;
    float renderedEm_ = 0;
    bool upright_ = false;
};

} // namespace

const TextLayout& Label::layout() const {
    // The copies are updated after the layout, so they always describe what `layout_` holds.
    if (text != laidOutText_ || style != laidOutStyle_) {
        layout_ = layOutText(text, style);
        laidOutText_ = text;
        laidOutStyle_ = style;
    }
    return layout_;
}

std::string Label::plainText() const {
    return style.richText ? stripColorTags(text) : text;
}

Rect Label::localBounds() const {
    const Vec2 block = size();
    const Vec2 corner = -fractionOf(anchor) * block;
    return {corner.x, corner.y, block.x, block.y};
}

void Label::paint(Painter& painter) const {
    // This also brings `layout_` up to date, which the lines below read directly, so it has to
    // come first.
    const Rect block = localBounds();
    if (layout_.glyphs.empty() || !painter.reaches(Rect::around(block.centre(), block.size() + style.em()))) return;
    const GlyphPainter glyphs(painter, style.em(), {block.x, block.yMax()});
    if (!glyphs.legible()) return;

    // A new label whose glyphs are still being made is left out whole rather than drawn with gaps.
    thread_local std::vector<Fill> fills;
    fills.clear();
    bool ready = true;
    // All rims go in before any letter, so that no rim covers a neighbouring glyph. `&=` does not
    // stop at the first missing glyph, so the rest are asked for in the same pass.
    if (outlineWidth > 0) {
        const Color rim = outlineColor.withAlpha(outlineColor.a * color.a);
        for (const PlacedGlyph& glyph : layout_.glyphs) {
            if (glyph.face != FontFace::Emoji)
                ready &= glyphs.place(glyph, rim, outlineWidth, !waitedForGlyphs_, fills);
        }
    }
    for (const PlacedGlyph& glyph : layout_.glyphs) {
        // The label's alpha is taken out here because the next line multiplies it in: at 0.5,
        // plain text gets 0.5 and not 0.25. A tag's own alpha is multiplied by it.
        const Color ink = glyph.face == FontFace::Emoji ? Color{} : glyph.color.value_or(color.withAlpha(1));
        ready &= glyphs.place(glyph, ink.withAlpha(ink.a * color.a), 0, !waitedForGlyphs_, fills);
    }
    if (!ready) {
        waitedForGlyphs_ = true;
        return;
    }
    for (const Fill& fill : fills) glyphs.fill(fill);
}

// The layout and the waiting flag are not copied, so the twin lays out its own text and may wait
// once for glyphs itself.
void Label::copyTo(Node& copy) const {
    Label& twin = copy.add<Label>();
    copyAppearanceTo(twin);
    twin.text = text;
    twin.style = style;
    twin.anchor = anchor;
    twin.outlineWidth = outlineWidth;
    twin.outlineColor = outlineColor;
}

} // namespace grelo
