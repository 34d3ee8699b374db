#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

#include "engine/base/math.h"
#include "engine/gfx/levels.h"
#include "engine/io/image.h"

namespace grelo {

class Texture;

/// The OpenGL copies of the textures that are being drawn.
class TextureStore {
public:
    /// Textures this small have their smaller levels made as they are drawn, for a fraction of a millisecond.
    static constexpr std::int64_t smallTexels = 256 * 256;
    /// What a live frame spends on new textures, some one and a half milliseconds: the driver clears the room it sets
    /// aside for a texture, which costs four times as much a texel as copying pixels into it.
    static constexpr std::int64_t texelsPerFrame = 1 << 20;

    /// A texture's room set aside on another thread (see `SideContext`): a texture of that size with storage for that
    /// many levels, its own and its smaller ones.
    struct Room {
        unsigned name = 0;
        int width = 0, height = 0, levels = 1;
    };

    TextureStore() = default;
    ~TextureStore();
    TextureStore(const TextureStore&) = delete;
    TextureStore& operator=(const TextureStore&) = delete;

    struct Bound {
        /// In texels.
        Vec2 size;
        /// It has its smaller levels, which a live frame may not have made yet.
        bool mipmapped = false;
    };

    /// Binds the texture, uploading what is missing. One that is drawn reduced is given smaller levels; a live frame
    /// gives only those read ahead (`uploadLevels`), those of small textures and of a few pages, and the rest wait.
    Bound bind(const Texture& texture, bool mipmapped, bool live);
    /// Uploads it ahead of its drawing, as `uploadPart` does, and keeps it longer than one that was drawn.
    bool prepare(const Texture& texture, std::int64_t& texels);
    /// Uploads the pixels read ahead, or their next rows, within what is left of `texels` (see `texelsPerFrame`), which
    /// it lessens by what it spent. A texture larger than what is left waits for a frame of its own. Whether the whole
    /// texture is there.
    bool uploadPart(const Texture& texture, std::int64_t& texels);
    /// Uploads the smaller levels read ahead, as `uploadPart` does. Whether it has them.
    bool uploadLevels(const Texture& texture, std::int64_t& texels);
    /// Keeps room set aside for the next upload of that texture, or of its smaller levels, which then only copies
    /// pixels. Room of a texture that is gone, or that goes unused for long, is given back.
    void keepRoom(const std::shared_ptr<const Texture>& texture, Room room);
    /// Whether its room was set aside with fewer levels than it would be drawn reduced with: their upload would set
    /// aside the room again.
    bool wantsRoomForLevels(const Texture& texture) const;
    /// Whether it has been uploaded and is kept.
    bool holds(const Texture& texture) const;
    bool uploading(const Texture& texture) const;
    /// The size of what is uploaded, and whether it has its smaller levels.
    std::optional<Bound> bound(const Texture& texture) const;
    /// Ends a frame: drops the copies of textures that are gone or have long not been drawn.
    void sweep();
    std::size_t size() const { return copies_.size(); }

private:
    struct Copy {
        std::weak_ptr<const Texture> source;
        unsigned name = 0;
        Vec2 size{1, 1};
        bool hasMipmaps = false;
        /// The smaller levels that it has, none for a texture of one texel.
        int levels = 0;
        std::int64_t lastUse = 0;
        /// Pixels that are being uploaded a share a frame, and how many of their rows are there.
        std::optional<Image> pending;
        int rowsUploaded = 0;
        /// The levels that its storage holds where it was set aside at once, never to change; 0 where it may.
        int fixedLevels = 0;
    };
    struct KeptRoom {
        std::weak_ptr<const Texture> source;
        Room room;
        std::int64_t since = 0;
    };

    /// Gives back the pixels that it uploaded.
    static Image upload(const Texture& texture, Copy& copy);
    static void update(const Texture& texture, Copy& copy);
    /// From the pixels just uploaded, or else from the copy read back.
    static void makeMipmaps(Copy& copy, std::optional<Image> uploaded);
    static void setLevels(Copy& copy, const std::vector<Texels>& levels);
    /// Gives the copy storage that may change, with its first level, where it has too few levels to hold `levels`.
    static void thaw(Copy& copy, int levels, const Image* first = nullptr);
    /// Writes one level: into fixed storage, or setting aside room for it.
    static void specify(const Copy& copy, int level, int width, int height, const void* pixels);
    static void updateMipmaps(const Copy& copy, const Image& patch, int left, int top);
    static void enlarge(const Texture& page, Copy& copy);

    std::unordered_map<const Texture*, Copy> copies_;
    std::unordered_map<const Texture*, KeptRoom> rooms_;
    std::int64_t frame_ = 0;
    /// Of this frame.
    std::int64_t mipmappedTexels_ = 0;
};

} // namespace grelo
