#include "engine/gfx/texture_store.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/base/fault.h"
#include "engine/gfx/texture.h"
#include "engine/io/image.h"

namespace grelo {
namespace {

/// Twenty seconds: a window that is closed and opened again does not decode its pictures twice.
constexpr std::int64_t idleFramesKept = 600;
/// Two minutes: a page read ahead waits for the player to answer the pop-up before its show.
constexpr std::int64_t framesKeptAhead = 3600;
/// Deeper levels would mix neighbours on a shared page.
constexpr int deepestMipmap = 2;
/// A live frame makes the smaller levels of the first texture that wants them and of others up to this many texels
/// in all: a page of a million costs a few milliseconds.
constexpr std::int64_t mipmappedTexelsPerFrame = 1 << 20;

/// The first level of the bound texture, rows in the order they were uploaded.
Image readBack(GLuint texture, int width, int height) {
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    GLuint reading = 0;
    glGenFramebuffers(1, &reading);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, reading);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    Image image(width, height);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteFramebuffers(1, &reading);
    return image;
}

/// Where each texel of a smaller level takes its source along one side: the first of two neighbours and the second's
/// weight in 256ths. As the driver's own levels, a texel is the source filtered at its centre: the mean of two for an
/// even side, and a blend drifting across the texels for an odd one.
std::vector<std::pair<int, int>> halvedSide(int side) {
    const int half = std::max(side / 2, 1);
    std::vector<std::pair<int, int>> taps(static_cast<std::size_t>(half));
    for (int i = 0; i < half; ++i) {
        const double centre = (i + 0.5) * side / half - 0.5;
        const int first = std::clamp(static_cast<int>(centre), 0, side - 1);
        const int weight = std::clamp(static_cast<int>(std::lround((centre - first) * 256)), 0, 256);
        taps[static_cast<std::size_t>(i)] = {first, first + 1 < side ? weight : 0};
    }
    return taps;
}

/// The mean of each four, which is what filtering at their centre gives on even sides, at a fraction of its cost.
Image boxed(const Image& image) {
    Image half(image.width / 2, image.height / 2);
    constexpr std::size_t bytes = Image::bytesPerPixel;
    const std::size_t stride = static_cast<std::size_t>(image.width) * bytes;
    std::uint8_t* out = half.pixels.data();
    for (int y = 0; y < half.height; ++y) {
        const std::uint8_t* in = image.pixels.data() + 2 * static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < half.width; ++x, in += 2 * bytes) {
            for (std::size_t c = 0; c < bytes; ++c) {
                *out++ = static_cast<std::uint8_t>(
                    (in[c] + in[c + bytes] + in[c + stride] + in[c + stride + bytes] + 2) / 4);
            }
        }
    }
    return half;
}

/// The next smaller level of premultiplied texels.
Image halved(const Image& image) {
    if (image.width % 2 == 0 && image.height % 2 == 0) return boxed(image);
    const auto columns = halvedSide(image.width), rows = halvedSide(image.height);
    Image half(static_cast<int>(columns.size()), static_cast<int>(rows.size()));
    constexpr std::size_t bytes = Image::bytesPerPixel;
    const std::size_t stride = static_cast<std::size_t>(image.width) * bytes;
    std::uint8_t* out = half.pixels.data();
    for (const auto& [row, down] : rows) {
        const std::uint8_t* top = image.pixels.data() + static_cast<std::size_t>(row) * stride;
        const std::uint8_t* bottom = down > 0 ? top + stride : top;
        for (const auto& [column, across] : columns) {
            const std::size_t left = static_cast<std::size_t>(column) * bytes, right = across > 0 ? left + bytes : left;
            for (std::size_t c = 0; c < bytes; ++c) {
                const int upper = top[left + c] * (256 - across) + top[right + c] * across;
                const int lower = bottom[left + c] * (256 - across) + bottom[right + c] * across;
                *out++ = static_cast<std::uint8_t>((upper * (256 - down) + lower * down + (1 << 15)) >> 16);
            }
        }
    }
    return half;
}

int levelSide(float side, int level) {
    return std::max(static_cast<int>(side) >> level, 1);
}

} // namespace

TextureStore::~TextureStore() {
    for (const auto& [texture, copy] : copies_) glDeleteTextures(1, &copy.name);
}

TextureStore::Bound TextureStore::bind(const Texture& texture, bool mipmapped, bool live) {
    Copy& copy = copies_[&texture];
    if (copy.name == 0) glGenTextures(1, &copy.name);
    glBindTexture(GL_TEXTURE_2D, copy.name);
    std::optional<Image> uploaded;
    if (copy.source.expired()) uploaded = upload(texture, copy);
    update(texture, copy);
    if (mipmapped && !copy.hasMipmaps) {
        const auto texels = static_cast<std::int64_t>(copy.size.x * copy.size.y);
        if (!live || mipmappedTexels_ == 0 || mipmappedTexels_ + texels <= mipmappedTexelsPerFrame) {
            mipmappedTexels_ += texels;
            // A page's patches are in the copy alone.
            makeMipmaps(copy, texture.isPage() ? std::nullopt : std::move(uploaded));
        }
    }
    copy.lastUse = frame_;
    return {copy.size, copy.hasMipmaps};
}

void TextureStore::makeMipmaps(Copy& copy, std::optional<Image> uploaded) {
    // Not glGenerateMipmap: a software rasteriser draws the levels with shaders that it compiles at their first use,
    // 30 to 60 ms for each kind of texture size, where averaging here costs a few milliseconds for a large page.
    Image level = uploaded ? std::move(*uploaded)
                           : readBack(copy.name, static_cast<int>(copy.size.x), static_cast<int>(copy.size.y));
    copy.levels = 0;
    while (copy.levels < deepestMipmap && (level.width > 1 || level.height > 1)) {
        level = halved(level);
        glTexImage2D(GL_TEXTURE_2D, ++copy.levels, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     level.pixels.data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, copy.levels);
    copy.hasMipmaps = true;
}

void TextureStore::updateMipmaps(const Copy& copy, const Image& patch, int left, int top) {
    // The patch grows to whole blocks of the smallest level, transparent around it, so that its levels can be
    // averaged alone.
    const int block = 1 << copy.levels;
    const int x0 = left / block * block, y0 = top / block * block;
    const int x1 = (left + patch.width + block - 1) / block * block,
              y1 = (top + patch.height + block - 1) / block * block;
    Image level(x1 - x0, y1 - y0);
    const std::size_t row = static_cast<std::size_t>(patch.width) * Image::bytesPerPixel;
    for (int y = 0; y < patch.height; ++y) {
        std::copy_n(patch.pixels.data() + y * row, row, level.pixel(left - x0, top - y0 + y));
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    for (int depth = 1; depth <= copy.levels; ++depth) {
        level = halved(level);
        const int x = x0 >> depth, y = y0 >> depth;
        const int width = std::min(level.width, levelSide(copy.size.x, depth) - x);
        const int height = std::min(level.height, levelSide(copy.size.y, depth) - y);
        if (width <= 0 || height <= 0) break;
        glPixelStorei(GL_UNPACK_ROW_LENGTH, level.width);
        glTexSubImage2D(GL_TEXTURE_2D, depth, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, level.pixels.data());
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

Image TextureStore::upload(const Texture& texture, Copy& copy) {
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
    copy.levels = 0;
    return image;
}

void TextureStore::update(const Texture& texture, Copy& copy) {
    if (texture.isPage() && texture.pageRows() > copy.size.y) enlarge(texture, copy);
    for (auto& [image, left, top] : texture.takePatches()) {
        premultiplyAlpha(image.pixels);
        glTexSubImage2D(GL_TEXTURE_2D, 0, left, top, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        image.pixels.data());
        if (copy.levels > 0) updateMipmaps(copy, image, left, top);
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
    copy.levels = 0;
}

void TextureStore::prepare(const Texture& texture) {
    bind(texture, false, true);
    copies_[&texture].lastUse = frame_ + framesKeptAhead - idleFramesKept;
}

bool TextureStore::holds(const Texture& texture) const {
    const auto copy = copies_.find(&texture);
    return copy != copies_.end() && !copy->second.source.expired();
}

void TextureStore::sweep() {
    ++frame_;
    mipmappedTexels_ = 0;
    std::erase_if(copies_, [this](const auto& entry) {
        const Copy& copy = entry.second;
        const auto source = copy.source.lock();
        const bool unused = !source || (!source->isPage() && frame_ - copy.lastUse > idleFramesKept);
        if (unused) glDeleteTextures(1, &copy.name);
        return unused;
    });
}

} // namespace grelo
