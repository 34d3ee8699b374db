#pragma once

#include <cstddef>
#include <memory>

#include "engine/scene/world.h"

namespace grelo {

class Camera;
class DrawList;
class FrameBuilder;
class GlContext;
class GlDevice;
struct Image;
struct PixelBox;

/// Draws the world through its cameras. It first touches OpenGL when it first draws: in the window's context if there
/// is one, otherwise in one of its own that needs no display.
class Renderer final : public Service {
public:
    struct Stats {
        std::size_t quads = 0;
        std::size_t drawCalls = 0;
        std::size_t textures = 0; ///< uploaded, whether in this frame or before
    };

    Renderer();
    ~Renderer() override;

    /// Draws into the bound surface of that many pixels, with the screen in `screenArea`.
    void draw(int width, int height, const PixelBox& screenArea);
    /// The screen, or what one camera sees of it, as a picture of that many pixels.
    Image capture(int width, int height, const Camera* only = nullptr);
    /// The whole screen at its density.
    Image screenshot();

    /// Of the last drawing.
    const Stats& stats() const { return stats_; }

private:
    void open();
    void submit(const DrawList& list, int width, int height);

    std::unique_ptr<FrameBuilder> builder_;
    std::unique_ptr<GlContext> ownContext_;
    std::unique_ptr<GlDevice> device_;
    Stats stats_;
};

inline Renderer& renderer() {
    return world().service<Renderer>();
}

} // namespace grelo
