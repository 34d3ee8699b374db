#include "game/farm/cells/shared_pages.h"

#include "engine/gfx/texture.h"

namespace grelo {
namespace {

constexpr int pageSide = 2048;
constexpr int largestSide = pageSide / 2;
/// One texel of the smallest mipmap, so that neighbours never mix.
constexpr int gutter = 4;

int padded(int length) {
    return (length + 2 * gutter - 1) / gutter * gutter;
}

} // namespace

Picture SharedPages::share(const Picture& picture) {
    if (!picture) return picture;
    const Image image = picture.texture()->load();
    if (image.width > largestSide || image.height > largestSide) return picture;

    Shelf& shelf = shelfFor(padded(image.width), padded(image.height));
    page_->paste({image, shelf.filled, shelf.top});
    Rect texels = picture.texels();
    texels.x += static_cast<float>(shelf.filled);
    texels.y += static_cast<float>(shelf.top);
    shelf.filled += padded(image.width);
    return {page_, texels, picture.size()};
}

SharedPages::Shelf& SharedPages::shelfFor(int width, int height) {
    for (Shelf& shelf : shelves_) {
        if (height <= shelf.height && shelf.filled + width <= pageSide) return shelf;
    }
    int top = shelves_.empty() ? gutter : shelves_.back().top + shelves_.back().height;
    if (!page_ || top + height > pageSide) {
        page_ = std::make_shared<Texture>(pageSide);
        shelves_.clear();
        top = gutter;
    }
    return shelves_.emplace_back(Shelf{top, height, gutter});
}

} // namespace grelo
