#pragma once

#include <memory>

struct SDL_Window;

namespace grelo {

/// An SDL window with a current OpenGL ES 3 context. Where there can be none, making it throws a Fault whose message
/// is a sentence for the player.
class GlContext {
public:
    /// `windowFlags` are SDL's.
    GlContext(const char* title, int width, int height, unsigned windowFlags);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    /// One that needs no display, for drawing into pictures.
    static std::unique_ptr<GlContext> offscreen();
    static bool anyCurrent();

    SDL_Window* window() const { return window_; }

private:
    void release();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
};

} // namespace grelo
