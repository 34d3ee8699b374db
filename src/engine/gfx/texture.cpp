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

void premultiplyAlpha(std::vector<std::uint8_t>& pixels) {
    std::uint8_t* const end = pixels.data() + pixels.size();
    for (std::uint8_t* pixel = pixels.data(); pixel != end; pixel += Image::bytesPerPixel) {
        const unsigned alpha = pixel[3];
        if (alpha == 255) continue;
        for (int i = 0; i < 3; ++i) pixel[i] = static_cast<std::uint8_t>((pixel[i] * alpha + 127) / 255);
    }
}

Image Texture::load() const {
    if (isPage()) return {pageWidth_, std::max(pageRows_, 1)};
    if (file_.empty()) return image_;
    std::optional<Image> decoded = decodePng(readFile(file_));
    if (!decoded) throw Fault("not a picture: " + file_.string());
    return std::move(*decoded);
}

std::optional<Image> Texture::decodeForUpload(const std::filesystem::path& file) {
    const std::optional<std::string> bytes = tryReadFile(file);
    std::optional<Image> decoded = bytes ? decodePng(*bytes) : std::nullopt;
    if (decoded) premultiplyAlpha(decoded->pixels);
    return decoded;
}

void Texture::paste(Patch patch) {
    const int bottom = patch.top + patch.image.height;
    require(patch.left >= 0 && patch.top >= 0 && patch.left + patch.image.width <= pageWidth_ && bottom <= pageHeight_,
            "a patch sticks out of its page");
    if (bottom > pageRows_) pageRows_ = std::min(pageHeight_, (bottom + rowsAtATime - 1) / rowsAtATime * rowsAtATime);
    patches_.push_back(std::move(patch));
}

} // namespace grelo
