#include "engine/gfx/texture_store.h"

#include <GLES3/gl3.h>

#include "engine/base/fault.h"
#include "engine/gfx/texture.h"

namespace grelo {
namespace {

/// Twenty seconds: a window that is closed and opened again does not decode its pictures twice.
constexpr std::int64_t idleFramesKept = 600;
/// Two minutes: a page read ahead waits for the player to answer the pop-up before its show.
constexpr std::int64_t framesKeptAhead = 3600;
/// Deeper levels would mix neighbours on a shared page.
constexpr int deepestMipmap = 2;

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
    if (mipmapped && !std::exchange(copy.hasMipmaps, true)) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, deepestMipmap);
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    copy.lastUse = frame_;
    return copy.size;
}

void TextureStore::upload(const Texture& texture, Copy& copy) {
    Image image(1, 1);
    if (std::optional<Image> decoded = texture.takeDecoded()) {
        image = std::move(*decoded);
    } else {
        guarded([&] { image = texture.load(); });
        if (!texture.isPage()) premultiplyAlpha(image.pixels);
    }
    // Otherwise the driver may set aside room for every level of a texture that is never drawn reduced.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.pixels.data());
    copy.source = texture.weak_from_this();
    copy.size = Vec2(image.width, image.height);
    copy.hasMipmaps = false;
}

void TextureStore::update(const Texture& texture, Copy& copy) {
    if (texture.isPage() && texture.pageRows() > copy.size.y) enlarge(texture, copy);
    for (auto& [image, left, top] : texture.takePatches()) {
        premultiplyAlpha(image.pixels);
        glTexSubImage2D(GL_TEXTURE_2D, 0, left, top, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        image.pixels.data());
        copy.hasMipmaps = false;
    }
}

void TextureStore::enlarge(const Texture& page, Copy& copy) {
    const int width = static_cast<int>(copy.size.x), rows = static_cast<int>(copy.size.y);
    GLuint larger = 0;
    glGenTextures(1, &larger);
    glBindTexture(GL_TEXTURE_2D, larger);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, page.pageRows(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    const Image clear(width, page.pageRows() - rows);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rows, clear.width, clear.height, GL_RGBA, GL_UNSIGNED_BYTE,
                    clear.pixels.data());

    // The pixels pasted so far are only in the old texture.
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    GLuint reading = 0;
    glGenFramebuffers(1, &reading);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, reading);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, copy.name, 0);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, rows);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteFramebuffers(1, &reading);

    glDeleteTextures(1, &copy.name);
    copy.name = larger;
    copy.size.y = static_cast<float>(page.pageRows());
    copy.hasMipmaps = false;
}

void TextureStore::prepare(const Texture& texture) {
    bind(texture, false);
    copies_[&texture].lastUse = frame_ + framesKeptAhead - idleFramesKept;
}

bool TextureStore::holds(const Texture& texture) const {
    const auto copy = copies_.find(&texture);
    return copy != copies_.end() && !copy->second.source.expired();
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
