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
    struct Shelf {
        std::shared_ptr<Texture> page;
        int top = 0, height = 0, filled = 0;
    };

    Shelf& shelfFor(int width, int height);

    std::vector<Shelf> shelves_;
};

} // namespace grelo
