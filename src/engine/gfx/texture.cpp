#include "engine/gfx/texture.h"

#include <algorithm>
#include <utility>

#include "engine/base/fault.h"
#include "engine/io/files.h"

namespace grelo {
namespace {

/// Each growth copies the whole page, so it grows by no less than this.
constexpr int rowsAtATime = 256;

} // namespace

Image Texture::load() const {
    if (isPage()) return {pageWidth_, std::max(pageRows_, 1)};
    if (file_.empty()) return image_;
    std::optional<Image> decoded = decodePng(readFile(file_));
    if (!decoded) throw Fault("not a picture: " + file_.string());
    return std::move(*decoded);
}

void Texture::paste(Patch patch) {
    const int bottom = patch.top + patch.image.height;
    require(patch.left >= 0 && patch.top >= 0 && patch.left + patch.image.width <= pageWidth_ && bottom <= pageHeight_,
            "a patch sticks out of its page");
    if (bottom > pageRows_) pageRows_ = std::min(pageHeight_, (bottom + rowsAtATime - 1) / rowsAtATime * rowsAtATime);
    patches_.push_back(std::move(patch));
}

} // namespace grelo
