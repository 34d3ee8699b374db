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
    shelf.page->paste({image, shelf.filled, shelf.top});
    Rect texels = picture.texels();
    texels.x += static_cast<float>(shelf.filled);
    texels.y += static_cast<float>(shelf.top);
    shelf.filled += padded(image.width);
    return {shelf.page, texels, picture.size()};
}

SharedPages::Shelf& SharedPages::shelfFor(int width, int height) {
    Shelf* lowest = nullptr;
    for (Shelf& shelf : shelves_) {
        const bool fits = height <= shelf.height && shelf.filled + width <= pageSide;
        if (fits && (!lowest || shelf.height < lowest->height)) lowest = &shelf;
    }
    const int top = shelves_.empty() ? pageSide : shelves_.back().top + shelves_.back().height;
    const bool pageFull = top + height > pageSide;
    // A much higher shelf is used only to spare a page.
    if (lowest && (pageFull || 2 * lowest->height < 3 * height)) return *lowest;

    if (pageFull) return shelves_.emplace_back(Shelf{std::make_shared<Texture>(pageSide), gutter, height, gutter});
    return shelves_.emplace_back(Shelf{shelves_.back().page, top, height, gutter});
}

} // namespace grelo
