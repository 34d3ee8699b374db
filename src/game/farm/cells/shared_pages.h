#pragma once

#include <memory>
#include <vector>

#include "engine/gfx/picture.h"

namespace grelo {

/// Gathers downloaded pictures on a few large textures. A farm interleaves hundreds of them, and each change of
/// texture would cost a draw call.
class SharedPages {
public:
    /// The same picture on a shared page. One that is empty or too large comes back as it is.
    Picture share(const Picture& picture);

private:
    /// A stretch of the page's width that is filled down to `bottom`.
    struct Step {
        int left = 0, width = 0, bottom = 0;
    };
    struct Page {
        std::shared_ptr<Texture> texture;
        std::vector<Step> skyline;
    };
    struct Place {
        Page* page = nullptr;
        std::size_t step = 0;
        int top = 0;
    };

    /// The highest place on any page, so that pages stay short and fill in order.
    Place placeFor(int width, int height);
    static void fill(Page& page, std::size_t step, int width, int bottom);

    std::vector<Page> pages_;
};

} // namespace grelo
