#include "engine/gfx/texture.h"

#include <algorithm>
#include <utility>

#include "engine/base/fault.h"
#include "engine/io/files.h"

namespace grelo {

Image Texture::load() const {
    if (isPage()) return {pageSide_, pageSide_};
    if (file_.empty()) return image_;
    std::optional<Image> decoded = decodePng(readFile(file_));
    if (!decoded) throw Fault("not a picture: " + file_.string());
    return std::move(*decoded);
}

void Texture::paste(Patch patch) {
    require(patch.left + patch.image.width <= pageSide_ && patch.top + patch.image.height <= pageSide_,
            "a patch sticks out of its page");
    patches_.push_back(std::move(patch));
}

} // namespace grelo
