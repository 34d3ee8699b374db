#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <vector>

#include "engine/scene/world.h"

namespace grelo {

class Camera;
class DrawList;
class FrameBuilder;
class GlContext;
class GlDevice;
struct Image;
struct PixelBox;
class Picture;
class SideContext;
class Texture;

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

    /// Draws into the bound surface of that many pixels, with the screen in `screenArea`. A page that has not been read
    /// is read on the worker, and what lies on it is left out until it is there: decoding the pages of a scene's first
    /// frame would stall it for a tenth of a second and more. Pages read meanwhile are uploaded a share a frame, and
    /// the smaller levels of those drawn reduced are read on the worker too.
    void draw(int width, int height, const PixelBox& screenArea);
    /// Opens OpenGL and starts making, on a thread of its own, the context that sets aside a new picture's room beside
    /// the frame (see `SideContext`): the driver takes some ten milliseconds of a core for it, which would otherwise
    /// fall in the first live frame that reads a picture. Where the game is about to draw live, before it waits on
    /// anything.
    void expectLiveFrames();
    /// The screen, or what one camera sees of it, as a picture of that many pixels.
    Image capture(int width, int height, const Camera* only = nullptr);
    /// The whole screen at its density.
    Image screenshot();

    /// Decodes the pages of these pictures on the worker and uploads them over the next frames, a share a frame, so
    /// that the frame that first shows them need not. A show reads its pages ahead while a pop-up before it is open.
    void readAhead(const std::vector<Picture>& pictures);
    /// Pictures that the last live frame left out, or that are being read or uploaded, and glyphs being made: none
    /// once all that is drawn is there.
    std::size_t picturesOnTheWay() const;
    /// Whether a live frame leaves out the pictures whose pages are not read yet (see `draw`), and the labels whose
    /// glyphs are not made yet. Captures never do.
    bool defersPages = true;
    /// Whether live frames are drawn. A run that only takes captures wants what they show read at once.
    bool drawsLive() const { return drawsLive_; }

    /// Of the last drawing.
    const Stats& stats() const { return stats_; }

private:
    void open();
    void submit(const DrawList& list, int width, int height, const std::set<const Texture*>& leftOut = {},
                bool live = false);
    /// Within what is left of this frame's share of uploads.
    void uploadAhead(std::int64_t& texels);
    /// With its smaller levels where `levels`.
    void readAhead(const std::shared_ptr<const Texture>& page, bool upload, bool levels = false);
    /// Has the worker read the smaller levels of a texture drawn reduced, and uploads those it has read.
    void readLevels(const Texture& texture, std::int64_t& texels);
    std::set<const Texture*> notReady(const DrawList& list, std::int64_t& texels);
    /// Where the worker sets aside a new texture's room, made at the first live frame; empty where there is none.
    std::shared_ptr<SideContext> sideContext();

    std::unique_ptr<FrameBuilder> builder_;
    std::unique_ptr<GlContext> ownContext_;
    std::unique_ptr<GlDevice> device_;
    std::shared_ptr<SideContext> side_;
    bool sideTried_ = false;
    Stats stats_;
    std::set<const Texture*> reading_, levelsReading_;
    std::size_t leftOut_ = 0;
    bool drawsLive_ = false;
    std::deque<std::weak_ptr<const Texture>> uploads_;
    /// Pages that the worker could not read: their drawing reads them, and reports the damage.
    std::set<const Texture*> unreadable_;
};

inline Renderer& renderer() {
    return world().service<Renderer>();
}

} // namespace grelo
