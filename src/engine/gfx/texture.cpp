/*
 * Reads a texture's pixels from memory or a PNG file, finds or makes its smaller levels, and
 * gathers patches for a growing page. Nothing here calls OpenGL: the texture store takes the
 * results and uploads them. Pixels leave `load` with straight alpha, while the functions for
 * uploads give them premultiplied.
 */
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

// Run it once per image: a second pass would scale the colours by alpha again and darken
// translucent texels.
void premultiplyAlpha(std::vector<std::uint8_t>& pixels) {
    premultiplyTexels(pixels);
}

bool everyTexelOpaque(const Image& image) {
    // A run of texels at a time, without a branch inside, which the compiler makes into vector instructions.
    constexpr std::size_t run = 64;
    const std::uint8_t* pixels = image.pixels.data();
    const std::size_t texels = image.pixels.size() / Image::bytesPerPixel;
    for (std::size_t first = 0; first < texels; first += run) {
        // The AND stays 255 only while each alpha in the run is 255.
        std::uint8_t alpha = 255;
        for (std::size_t i = first; i < std::min(first + run, texels); ++i)
            alpha &= pixels[i * Image::bytesPerPixel + 3];
        if (alpha != 255) return false;
    }
    // An image without texels does not count as opaque.
    return texels > 0;
}

Image Texture::load() const {
    // A page has no rows before its first patch, but its image gets at least one.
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

std::optional<std::vector<Texels>> Texture::levelsForUpload(int width, int height, const Image* pixels) const {
    if (!file_.empty()) {
        const std::optional<std::string> bytes = tryReadFile(levelsFileOf(file_.string()));
        if (std::optional<Image> stack = bytes ? decodePng(*bytes) : std::nullopt) {
            // An empty result falls through to making the levels from the pixels.
            std::vector<Texels> levels =
                unstackLevels({stack->width, stack->height, std::move(stack->pixels)}, width, height);
            if (!levels.empty()) return levels;
        }
    }
    // Loose files have no levels beside them; pixels in memory never change, so any thread may read them.
    std::optional<Image> image;
    if (pixels) {
        image = *pixels;
    } else {
        image = file_.empty() ? std::optional(image_) : decodeForUpload(file_);
        // `decodeForUpload` has premultiplied its pixels already; only the copy of `image_` is
        // still straight.
        if (image && file_.empty()) premultiplyAlpha(image->pixels);
    }
    if (!image || image->width != width || image->height != height) return std::nullopt;
    const Texels stack = stackedLevels({image->width, image->height, std::move(image->pixels)});
    return unstackLevels(stack, width, height);
}

void Texture::paste(Patch patch) {
    const int bottom = patch.top + patch.image.height;
    require(patch.left >= 0 && patch.top >= 0 && patch.left + patch.image.width <= pageWidth_ && bottom <= pageHeight_,
            "a patch sticks out of its page");
    // Rounds up to whole steps: a bottom of 300 gives 512 rows, or 400 on a page 400 high. The
    // store enlarges its copy to these rows before it writes the patch.
    if (bottom > pageRows_) pageRows_ = std::min(pageHeight_, (bottom + rowsAtATime - 1) / rowsAtATime * rowsAtATime);
    patches_.push_back(std::move(patch));
}

} // namespace grelo
