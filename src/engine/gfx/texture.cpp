#include "engine/gfx/texture.h"

#include <algorithm>
#include <utility>

#include "engine/base/fault.h"
#include "engine/io/files.h"

namespace grelo {

Image Texture::load() const {
    if (file_.empty()) return image_;
    std::optional<Image> decoded = decodePng(readFile(file_));
    if (!decoded) throw Fault("not a picture: " + file_.string());
    return std::move(*decoded);
}

void Texture::paste(const Image& patch, int left, int top) {
    require(left + patch.width <= image_.width, "a patch sticks out of its texture");
    for (int y = 0; y < patch.height; ++y) {
        std::copy_n(patch.pixel(0, y), patch.width * Image::bytesPerPixel, image_.pixel(left, top + y));
    }
    const bool clean = changed_.first == changed_.end;
    changed_ = {clean ? top : std::min(changed_.first, top), std::max(changed_.end, top + patch.height)};
}

Texture::Rows Texture::takeChangedRows() const {
    return std::exchange(changed_, {});
}

} // namespace grelo
