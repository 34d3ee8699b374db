#pragma once

#include <array>
#include <cstddef>
#include <set>

#include "engine/gfx/draw_list.h"
#include "engine/gfx/texture_store.h"

namespace grelo {

struct Image;

/// Carries out draw lists in the current OpenGL context, which must outlive it.
class GlDevice {
public:
    GlDevice();
    ~GlDevice();
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    /// Into the bound framebuffer of that many pixels, leaving out the batches of the textures `leftOut` names. A live
    /// frame may draw a texture reduced without its smaller levels, which the next frames make. Gives the draw calls.
    std::size_t draw(const DrawList& list, int width, int height, const std::set<const Texture*>& leftOut = {},
                     bool live = false);
    std::size_t textureCount() const { return textures_.size(); }
    /// Uploads it ahead of its drawing, a share of `texels` at a time (see `TextureStore::uploadPart`).
    bool prepare(const Texture& texture, std::int64_t& texels) { return textures_.prepare(texture, texels); }
    bool uploadPart(const Texture& texture, std::int64_t& texels) { return textures_.uploadPart(texture, texels); }
    bool uploadLevels(const Texture& texture, std::int64_t& texels) { return textures_.uploadLevels(texture, texels); }
    void keepRoom(const std::shared_ptr<const Texture>& texture, TextureStore::Room room) {
        textures_.keepRoom(texture, room);
    }
    bool wantsRoomForLevels(const Texture& texture) const { return textures_.wantsRoomForLevels(texture); }
    bool holds(const Texture& texture) const { return textures_.holds(texture); }
    /// Whether some of it is uploaded, the rest to come.
    bool uploading(const Texture& texture) const { return textures_.uploading(texture); }
    std::optional<TextureStore::Bound> bound(const Texture& texture) const { return textures_.bound(texture); }

private:
    struct Program {
        unsigned name = 0;
        int scale = -1;
        int colorMatrix = -1;
    };

    static Program link(const char* fragmentShader);
    void bindBuffers() const;
    void upload(const DrawList& list);
    void apply(const DrawState& state, const DrawList& list, Vec2 surface, bool live);

    Program plain_;
    Program recoloring_;
    unsigned vertexArray_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    std::size_t indexedQuads_ = 0;
    std::array<unsigned, 3> samplers_{};
    std::vector<Quad> staging_;
    TextureStore textures_;
};

/// A surface in memory. It is the one drawn into from its creation to its end.
class RenderTarget {
public:
    RenderTarget(int width, int height);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    Image read() const;

private:
    int width_, height_;
    int previous_ = 0;
    unsigned framebuffer_ = 0;
    unsigned colors_ = 0;
};

} // namespace grelo
