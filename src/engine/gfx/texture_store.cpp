#include "engine/gfx/texture_store.h"

#include <GLES3/gl3.h>

#include "engine/base/fault.h"
#include "engine/gfx/texture.h"

namespace grelo {
namespace {

/// Twenty seconds: a window that is closed and opened again does not decode its pictures twice.
constexpr std::int64_t idleFramesKept = 600;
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
    if (copy.source.expired()) upload(texture, copy);
    update(texture, copy);
    if (mipmapped && !std::exchange(copy.hasMipmaps, true)) glGenerateMipmap(GL_TEXTURE_2D);
    copy.lastUse = frame_;
    return copy.size;
}

void TextureStore::upload(const Texture& texture, Copy& copy) {
    Image image(1, 1);
    guarded([&] { image = texture.load(); });
    if (!texture.isPage()) premultiply(image.pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, deepestMipmap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.pixels.data());
    copy.source = texture.weak_from_this();
    copy.size = Vec2(image.width, image.height);
    copy.hasMipmaps = false;
}

void TextureStore::update(const Texture& texture, Copy& copy) {
    for (auto& [image, left, top] : texture.takePatches()) {
        premultiply(image.pixels);
        glTexSubImage2D(GL_TEXTURE_2D, 0, left, top, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        image.pixels.data());
        copy.hasMipmaps = false;
    }
}

void TextureStore::sweep() {
    ++frame_;
    std::erase_if(copies_, [this](const auto& entry) {
        const Copy& copy = entry.second;
        const auto source = copy.source.lock();
        const bool unused = !source || (!source->isPage() && frame_ - copy.lastUse > idleFramesKept);
        if (unused) glDeleteTextures(1, &copy.name);
        return unused;
    });
}

} // namespace grelo
