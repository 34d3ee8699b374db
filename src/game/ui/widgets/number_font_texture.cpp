#include "game/ui/widgets/number_font_texture.h"

#include "engine/gfx/pictures.h"
#include "engine/gfx/sprite.h"

namespace grelo {

NumberFontTexture::NumberFontTexture(Rect box, std::string_view prefix) : WidgetOf(box), row_(node().addChild("GUI")) {
    for (int digit = 0; digit < 10; ++digit) faces_.push_back(pictures().get(fmt::format("{}{}", prefix, digit)));
    at(0.5f, 0.5f);
}

NumberFontTexture& NumberFontTexture::setInfo(std::int64_t number, int digits) {
    const std::string text = fmt::format("{:0>{}}", number > 0 ? std::to_string(number) : "", std::max(digits, 0));
    row_.destroyChildren();
    width_ = 0;
    for (const char digit : text) {
        const Picture& face = faces_[static_cast<std::size_t>(digit - '0')];
        auto& sprite = row_.spawn<Sprite>({digit}, face);
        sprite.pivot = {0, 0};
        sprite.node().moveTo({width_, 0});
        width_ += face.size().x;
    }
    row_.moveTo(localBounds().min());
    return *this;
}

Rect NumberFontTexture::localBounds() const {
    const Vec2 size{width_, faces_.front().size().y};
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void NumberFontTexture::setAnchor(Anchor anchor) {
    pivot_ = fractionOf(anchor);
    row_.moveTo(localBounds().min());
}

} // namespace grelo
