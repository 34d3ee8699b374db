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
/// Texels copied into a texture for the cost of clearing one.
constexpr std::int64_t copiedPerCleared = 4;

/// Whether room for that many texels may be set aside with what is left of a frame's share: all of it, so that a large
/// texture has a frame of its own.
bool fits(std::int64_t room, std::int64_t texels) {
    return room <= texels || texels == TextureStore::texelsPerFrame;
}

/// A live frame makes the smaller levels of the first page that wants them and of others up to this many texels in
/// all: a page of a million costs a few milliseconds. Other textures have theirs read ahead.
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

/// Copies the first rows of one texture's first level into the bound texture's, without reading them back.
void copyRows(GLuint from, int width, int rows) {
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    GLuint reading = 0;
    glGenFramebuffers(1, &reading);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, reading);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, from, 0);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, rows);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteFramebuffers(1, &reading);
}

/// The next smaller level of premultiplied texels.
Image halved(const Image& image) {
    Texels half = grelo::halved(image.pixels, image.width, image.height);
    Image level;
    level.width = half.width;
    level.height = half.height;
    level.pixels = std::move(half.bytes);
    return level;
}

int levelSide(float side, int level) {
    return std::max(static_cast<int>(side) >> level, 1);
}

} // namespace

TextureStore::~TextureStore() {
    for (const auto& [texture, copy] : copies_) glDeleteTextures(1, &copy.name);
    for (const auto& [texture, kept] : rooms_) glDeleteTextures(1, &kept.room.name);
}

TextureStore::Bound TextureStore::bind(const Texture& texture, bool mipmapped, bool live) {
    Copy& copy = copies_[&texture];
    if (copy.name == 0) glGenTextures(1, &copy.name);
    glBindTexture(GL_TEXTURE_2D, copy.name);
    std::optional<Image> uploaded;
    if (copy.source.expired() || copy.pending) uploaded = upload(texture, copy);
    update(texture, copy);
    if (mipmapped && !copy.hasMipmaps) {
        const auto texels = static_cast<std::int64_t>(copy.size.x * copy.size.y);
        if (!live && texture.hasLevels()) {
            setLevels(copy, *texture.takeLevels());
        } else if (!live || texels <= smallTexels ||
                   (texture.isPage() &&
                    (mipmappedTexels_ == 0 || mipmappedTexels_ + texels <= mipmappedTexelsPerFrame))) {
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
    thaw(copy, 1 + kSmallerLevels, &level);
    copy.levels = 0;
    while (copy.levels < kSmallerLevels && (level.width > 1 || level.height > 1)) {
        level = halved(level);
        specify(copy, ++copy.levels, level.width, level.height, level.pixels.data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, copy.levels);
    copy.hasMipmaps = true;
}

void TextureStore::specify(const Copy& copy, int level, int width, int height, const void* pixels) {
    if (copy.fixedLevels > 0) {
        glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    } else {
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
}

void TextureStore::thaw(Copy& copy, int levels, const Image* first) {
    if (copy.fixedLevels == 0 || copy.fixedLevels >= levels) return;
    const int width = static_cast<int>(copy.size.x), height = static_cast<int>(copy.size.y);
    const Image read = first ? Image() : readBack(copy.name, width, height);
    glDeleteTextures(1, &copy.name);
    glGenTextures(1, &copy.name);
    glBindTexture(GL_TEXTURE_2D, copy.name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 (first ? *first : read).pixels.data());
    copy.fixedLevels = 0;
}

void TextureStore::setLevels(Copy& copy, const std::vector<Texels>& levels) {
    thaw(copy, 1 + static_cast<int>(levels.size()));
    copy.levels = 0;
    for (const Texels& level : levels) specify(copy, ++copy.levels, level.width, level.height, level.bytes.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, copy.levels);
    copy.hasMipmaps = true;
}

bool TextureStore::uploadPart(const Texture& texture, std::int64_t& texels) {
    Copy& copy = copies_[&texture];
    if (copy.source.expired()) copy.pending.reset(); // of a texture that is gone
    if (!copy.source.expired() && !copy.pending) return true;
    if (!copy.pending) {
        const Image* waiting = texture.decoded();
        if (!waiting) return false;
        const int levels = 1 + static_cast<int>(texture.levelCount());
        const auto kept = rooms_.find(&texture);
        const bool roomKept = kept != rooms_.end() && kept->second.room.width == waiting->width &&
                              kept->second.room.height == waiting->height && kept->second.room.levels == levels;
        auto room = roomKept ? 0 : static_cast<std::int64_t>(waiting->width) * waiting->height;
        if (texture.hasLevels()) room += room / 3;
        if (!fits(room, texels)) return false;
        texels -= room;
        std::optional<Image> decoded = texture.takeDecoded();
        if (copy.name != 0 && (roomKept || copy.fixedLevels > 0)) {
            glDeleteTextures(1, &copy.name);
            copy.name = 0;
        }
        copy.fixedLevels = 0;
        if (roomKept) {
            copy.name = kept->second.room.name;
            copy.fixedLevels = levels;
            rooms_.erase(kept);
        } else if (kept != rooms_.end()) {
            glDeleteTextures(1, &kept->second.room.name); // set aside for pixels since replaced
            rooms_.erase(kept);
        }
        if (copy.name == 0) glGenTextures(1, &copy.name);
        glBindTexture(GL_TEXTURE_2D, copy.name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        if (!roomKept) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, decoded->width, decoded->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         nullptr);
        }
        copy.pending = std::move(decoded);
        copy.source = texture.weak_from_this();
        copy.rowsUploaded = 0;
        copy.size = Vec2(copy.pending->width, copy.pending->height);
        copy.hasMipmaps = false;
        copy.levels = 0;
        // Before the first drawing, so that the driver sets aside room for them at once.
        if (std::optional<std::vector<Texels>> levels = texture.takeLevels()) setLevels(copy, *levels);
    }
    if (texels <= 0) return false;
    const Image& image = *copy.pending;
    const int rows =
        std::clamp(static_cast<int>(texels * copiedPerCleared / image.width), 1, image.height - copy.rowsUploaded);
    glBindTexture(GL_TEXTURE_2D, copy.name);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, copy.rowsUploaded, image.width, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                    image.pixel(0, copy.rowsUploaded));
    copy.rowsUploaded += rows;
    texels -= std::max<std::int64_t>(static_cast<std::int64_t>(rows) * image.width / copiedPerCleared, 1);
    copy.lastUse = frame_;
    if (copy.rowsUploaded < image.height) return false;
    copy.pending.reset();
    return true;
}

bool TextureStore::uploadLevels(const Texture& texture, std::int64_t& texels) {
    const auto found = copies_.find(&texture);
    if (found == copies_.end() || found->second.source.expired() || found->second.pending) return false;
    Copy& copy = found->second;
    if (copy.hasMipmaps) return true;
    // The driver sets aside room for the texture with its levels, and copies it there, unless the room is there or
    // was set aside with the levels.
    const auto whole = static_cast<std::int64_t>(copy.size.x * copy.size.y);
    const int levels = 1 + static_cast<int>(texture.levelCount());
    const bool roomThere = copy.fixedLevels >= levels;
    const auto kept = rooms_.find(&texture);
    const bool roomKept = !roomThere && kept != rooms_.end() && kept->second.room.width == copy.size.x &&
                          kept->second.room.height == copy.size.y && kept->second.room.levels == levels;
    std::int64_t room = whole * 4 / 3;
    if (roomThere || roomKept)
        room = std::max<std::int64_t>((roomKept ? whole * 4 / 3 : whole / 3) / copiedPerCleared, 1);
    if (!texture.hasLevels() || !fits(room, texels)) return false;
    texels -= room;
    if (roomKept) {
        glBindTexture(GL_TEXTURE_2D, kept->second.room.name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        copyRows(copy.name, static_cast<int>(copy.size.x), static_cast<int>(copy.size.y));
        glDeleteTextures(1, &copy.name);
        copy.name = kept->second.room.name;
        copy.fixedLevels = levels;
        rooms_.erase(kept);
    }
    glBindTexture(GL_TEXTURE_2D, copy.name);
    setLevels(copy, *texture.takeLevels());
    return true;
}

std::optional<TextureStore::Bound> TextureStore::bound(const Texture& texture) const {
    const auto copy = copies_.find(&texture);
    if (copy == copies_.end() || copy->second.source.expired() || copy->second.pending) return std::nullopt;
    return Bound{copy->second.size, copy->second.hasMipmaps};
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
    if (copy.pending && !copy.source.expired()) {
        image = *std::exchange(copy.pending, std::nullopt);
    } else if (std::optional<Image> decoded = texture.takeDecoded()) {
        image = std::move(*decoded);
    } else {
        guarded([&] { image = texture.load(); });
        if (!texture.isPage()) premultiplyAlpha(image.pixels);
    }
    // Otherwise the driver may set aside room for every level of a texture that is never drawn reduced.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    if (copy.fixedLevels > 0 && copy.size == Vec2(image.width, image.height)) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        image.pixels.data());
    } else {
        if (copy.fixedLevels > 0) {
            glDeleteTextures(1, &copy.name);
            glGenTextures(1, &copy.name);
            glBindTexture(GL_TEXTURE_2D, copy.name);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
            copy.fixedLevels = 0;
        }
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image.pixels.data());
    }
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
    copyRows(copy.name, width, rows);

    glDeleteTextures(1, &copy.name);
    copy.name = larger;
    copy.size.y = static_cast<float>(page.pageRows());
    copy.hasMipmaps = false;
    copy.levels = 0;
}

bool TextureStore::wantsRoomForLevels(const Texture& texture) const {
    const auto copy = copies_.find(&texture);
    return copy != copies_.end() && copy->second.fixedLevels > 0 && copy->second.fixedLevels <= kSmallerLevels;
}

void TextureStore::keepRoom(const std::shared_ptr<const Texture>& texture, Room room) {
    if (room.name == 0) return;
    if (!texture) {
        glDeleteTextures(1, &room.name);
        return;
    }
    KeptRoom& kept = rooms_[texture.get()];
    if (kept.room.name != 0) glDeleteTextures(1, &kept.room.name);
    kept = {texture, room, frame_};
}

bool TextureStore::prepare(const Texture& texture, std::int64_t& texels) {
    const bool whole = uploadPart(texture, texels);
    copies_[&texture].lastUse = frame_ + framesKeptAhead - idleFramesKept;
    return whole;
}

bool TextureStore::uploading(const Texture& texture) const {
    const auto copy = copies_.find(&texture);
    return copy != copies_.end() && !copy->second.source.expired() && copy->second.pending;
}

bool TextureStore::holds(const Texture& texture) const {
    return bound(texture).has_value();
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
    // Room waits for its pixels as long as pixels read ahead wait for their show.
    std::erase_if(rooms_, [this](const auto& entry) {
        const KeptRoom& kept = entry.second;
        const bool unused = kept.source.expired() || frame_ - kept.since > framesKeptAhead;
        if (unused) glDeleteTextures(1, &kept.room.name);
        return unused;
    });
}

} // namespace grelo
