/*
 * Builds pictures, each a stretch of a shared texture with a size in units and optional borders.
 * Files lead through bytes and decoding to a texture, and a failure on the way yields an empty
 * `Picture`. `region`, `withSize` and `withBorders` return new values over the same texture.
 */
#include "engine/gfx/picture.h"

#include <algorithm>

#include "engine/gfx/texture.h"
#include "engine/io/files.h"

namespace grelo {

Picture::Picture(std::shared_ptr<const Texture> texture, Rect texels, Vec2 size, Borders borders)
    : texture_(std::move(texture)), texels_(texels), size_(size), borders_(borders) {}

Picture Picture::white() {
    // Made on the first call and then shared, so all white pictures use one texture.
    static const Picture white = [] {
        Image image(1, 1);
        std::ranges::fill(image.pixels, 255);
        return fromImage(std::move(image));
    }();
    return white;
}

Picture Picture::fromImage(Image image, float density) {
    const Rect texels{0, 0, static_cast<float>(image.width), static_cast<float>(image.height)};
    if (texels.empty()) return {};
    // An image of 200 x 100 at density 100 measures 2 x 1 units, so density must not be 0.
    return {std::make_shared<Texture>(std::move(image)), texels, texels.size() / density};
}

Picture Picture::fromDecoded(Image image, float density) {
    const Rect texels{0, 0, static_cast<float>(image.width), static_cast<float>(image.height)};
    if (texels.empty()) return {};
    return {std::make_shared<Texture>(std::move(image), Texture::lasting), texels, texels.size() / density};
}

Picture Picture::fromPng(std::string_view bytes, float density) {
    std::optional<Image> image = decodePng(bytes);
    return image ? fromDecoded(std::move(*image), density) : Picture();
}

Picture Picture::fromFile(const std::filesystem::path& file, float density) {
    const std::optional<std::string> bytes = tryReadFile(file);
    return bytes ? fromPng(*bytes, density) : Picture();
}

Picture Picture::region(Rect area) const {
    area = area.intersection({0, 0, size_.x, size_.y});
    if (area.empty()) return {};
    const Vec2 density = texels_.size() / size_;
    // Areas count from the bottom, texels from the top. With 200 x 100 texels over 2 x 1 units,
    // the lowest quarter starts at row 100 - 0.25 * 100 = 75. Borders are not carried over.
    const Rect texels{texels_.x + area.x * density.x, texels_.yMax() - area.yMax() * density.y, area.width * density.x,
                      area.height * density.y};
    return {texture_, texels, area.size()};
}

Picture Picture::withSize(Vec2 size) const {
    // Without a size to compare with, there is no scale, so the borders are dropped instead of
    // dividing by zero.
    if (size_.x <= 0 || size_.y <= 0) return {texture_, texels_, size};
    const Vec2 by = size / size_;
    const Borders scaled{borders_.left * by.x, borders_.bottom * by.y, borders_.right * by.x, borders_.top * by.y};
    return {texture_, texels_, size, scaled};
}

Picture Picture::withBorders(Borders borders) const {
    return {texture_, texels_, size_, borders};
}

} // namespace grelo
