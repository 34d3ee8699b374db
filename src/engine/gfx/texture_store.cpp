#include "engine/gfx/texture_store.h"

#include <GLES3/gl3.h>

#include "engine/base/fault.h"
#include "engine/gfx/texture.h"

namespace grelo {
namespace {

/// A minute: a screen that is left and entered again does not decode its pages twice.
constexpr std::int64_t idleFramesKept = 1800;
/// Deeper levels would mix neighbours on a shared page.
constexpr int deepestMipmap = 2;

/// Filtering straight alpha would bleed the colour of transparent texels into every edge.
void premultiply(std::vector<std::uint8_t>& pixels) {
    std::uint8_t* const end = pixels.data() + pixels.size();
    for (std::uint8_t* pixel = pixels.data(); pixel != end; pixel += Image::bytesPerPixel) {
        const unsigned alpha = pixel[3];
        if (alpha == 255) continue;
        for (int i = 0; i < 3; ++i) pixel[i] = static_cast<std::uint8_t>((pixel[i] * alpha + 127) / 255);
    }
}

} // namespace

TextureStore::~TextureStore() {
    for (const auto& [texture, copy] : copies_) glDeleteTextures(1, &copy.name);
}

Vec2 TextureStore::bind(const Texture& texture, bool mipmapped) {
    Copy& copy = copies_[&texture];
    if (copy.name == 0) glGenTextures(1, &copy.name);
    glBindTexture(GL_TEXTURE_2D, copy.name);
    if (copy.source.expired()) {
        upload(texture, copy);
    } else {
        update(texture, copy);
    }
    if (mipmapped && !std::exchange(copy.hasMipmaps, true)) glGenerateMipmap(GL_TEXTURE_2D);
    copy.lastUse = frame_;
    return copy.size;
}

void TextureStore::upload(const Texture& texture, Copy& copy) {
    Image image(1, 1);
    guarded([&] { image = texture.load(); });
    texture.takeChangedRows();
    premultiply(image.pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, deepestMipmap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.pixels.data());
    copy.source = texture.weak_from_this();
    copy.size = Vec2(image.width, image.height);
    copy.hasMipmaps = false;
}

void TextureStore::update(const Texture& texture, Copy& copy) {
    const auto [first, end] = texture.takeChangedRows();
    if (first == end) return;
    const Image& image = texture.image();
    const std::uint8_t* start = image.pixel(0, first);
    std::vector<std::uint8_t> rows(start, start + (end - first) * image.width * Image::bytesPerPixel);
    premultiply(rows);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, image.width, end - first, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    copy.hasMipmaps = false;
}

void TextureStore::sweep() {
    ++frame_;
    std::erase_if(copies_, [this](const auto& entry) {
        const Copy& copy = entry.second;
        const bool unused = copy.source.expired() || frame_ - copy.lastUse > idleFramesKept;
        if (unused) glDeleteTextures(1, &copy.name);
        return unused;
    });
}

} // namespace grelo
