/*
 * Packs pictures into square textures with a skyline, which holds for each stretch of a page's
 * width how far down it is filled. share() loads the image, asks placeFor() for a spot, opens a
 * page when there is none, pastes, and lets fill() lower the skyline there. The steps of a page
 * run from left to right without gaps and add up to its whole width, and both helpers rely on
 * that.
 */
#include "game/farm/cells/shared_pages.h"

#include <algorithm>

#include "engine/gfx/texture.h"

namespace grelo {
namespace {

/// The largest that every OpenGL ES 3 device can hold. A page grows downward only as far as it is filled.
constexpr int pageSide = 2048;
// Even with its padding, a picture of this size fits an empty page, so a new page can take
// whatever passes the size test.
constexpr int largestSide = pageSide / 2;
/// One texel of the smallest mipmap, so that neighbours never mix.
constexpr int gutter = 4;

int padded(int length) {
    // Adds one gutter and rounds up to a multiple of it: 9 to 12 become 16, 13 becomes 20.
    return (length + 2 * gutter - 1) / gutter * gutter;
}

} // namespace

Picture SharedPages::share(const Picture& picture) {
    if (!picture) return picture;
    Image image = picture.texture()->load();
    if (image.width > largestSide || image.height > largestSide) return picture;

    const int width = padded(image.width), height = padded(image.height);
    Place place = placeFor(width, height);
    if (!place.page) {
        pages_.push_back({std::make_shared<Texture>(pageSide, pageSide), {{0, pageSide, 0}}});
        // Taken after push_back(), which may move the pages and invalidate earlier Page pointers.
        place = {&pages_.back(), 0, 0};
    }
    const int left = place.page->skyline[place.step].left;
    place.page->texture->paste({std::move(image), left + gutter, place.top + gutter});
    fill(*place.page, place.step, width, place.top + height);

    Rect texels = picture.texels();
    texels.x += static_cast<float>(left + gutter);
    texels.y += static_cast<float>(place.top + gutter);
    return {place.page->texture, texels, picture.size()};
}

SharedPages::Place SharedPages::placeFor(int width, int height) {
    Place best;
    for (Page& page : pages_) {
        const std::vector<Step>& skyline = page.skyline;
        for (std::size_t first = 0; first < skyline.size(); ++first) {
            if (skyline[first].left + width > pageSide) break;
            int top = 0;
            for (std::size_t i = first; i < skyline.size() && skyline[i].left < skyline[first].left + width; ++i) {
                top = std::max(top, skyline[i].bottom);
            }
            if (top + height <= pageSide && (!best.page || top < best.top)) best = {&page, first, top};
        }
        // A later page is tried only when the earlier ones have no room. Within a page the
        // leftmost of equally high places wins.
        if (best.page) return best;
    }
    return best;
}

void SharedPages::fill(Page& page, std::size_t step, int width, int bottom) {
    std::vector<Step>& skyline = page.skyline;
    const int left = skyline[step].left, right = left + width;
    // Whatever lies under the new step is given up.
    auto after = skyline.begin() + static_cast<std::ptrdiff_t>(step);
    while (after != skyline.end() && after->left + after->width <= right) after = skyline.erase(after);
    // A step that is only partly covered loses its left part: {16, 2032, 0} under a new step that
    // ends at 24 becomes {24, 2024, 0}.
    if (after != skyline.end() && after->left < right) {
        after->width -= right - after->left;
        after->left = right;
    }
    skyline.insert(after, {left, width, bottom});
}

} // namespace grelo
