/*
 * Draws a number as a row of digit sprites, rebuilt whenever the number is set. The count of
 * digits and the width of the 0 give the size, and the size and the pivot give the row's place, so
 * the row is moved after a change of either.
 */
#include "game/ui/widgets/number_font_texture.h"

#include "engine/gfx/pictures.h"
#include "engine/gfx/sprite.h"

namespace grelo {

NumberFontTexture::NumberFontTexture(Rect box, std::string_view prefix) : WidgetOf(box), row_(node().addChild("GUI")) {
    for (int digit = 0; digit < 10; ++digit) faces_.push_back(pictures().get(fmt::format("{}{}", prefix, digit)));
    at(0.5f, 0.5f);
}

NumberFontTexture& NumberFontTexture::setInfo(std::int64_t number, int digits) {
    // `digits` is a minimum: 7 with 3 gives "007", and 12345 with 3 stays whole. Zero starts as an
    // empty text, so with 3 it gives "000" and with -1 nothing is drawn.
    const std::string text = fmt::format("{:0>{}}", number > 0 ? std::to_string(number) : "", std::max(digits, 0));
    const Vec2 cell = faces_.front().size();
    row_.destroyChildren();
    count_ = static_cast<int>(text.size());
    for (int i = 0; i < count_; ++i) {
        auto& sprite = row_.spawn<Sprite>({text[i]}, faces_[static_cast<std::size_t>(text[i] - '0')]);
        // Sprites are placed by their centres: with cells 20 wide the third digit sits at x = 50.
        sprite.node().moveTo({(static_cast<float>(i) + 0.5f) * cell.x, 0.5f * cell.y});
    }
    // Needs the new `count_`. Three cells of 20 around a centred pivot start at -30.
    row_.moveTo(localBounds().min());
    return *this;
}

float NumberFontTexture::getRenderPosLeftX() const {
    return count_ == 0 ? 0 : bounds().x;
}

float NumberFontTexture::getRenderPosRightX() const {
    return count_ == 0 ? 0 : bounds().xMax();
}

Rect NumberFontTexture::localBounds() const {
    const Vec2 size{static_cast<float>(count_) * faces_.front().size().x, faces_.front().size().y};
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void NumberFontTexture::setAnchor(Anchor anchor) {
    pivot_ = fractionOf(anchor);
    row_.moveTo(localBounds().min());
}

} // namespace grelo
