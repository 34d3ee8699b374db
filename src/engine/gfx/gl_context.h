#pragma once

#include <memory>
#include <string_view>
#include <vector>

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

    /// How SDL is asked to make the window's context: leaving it its own choice, or through EGL or GLX.
    enum class Kind { Default, Egl, Glx };
    /// The kinds to try in turn on a video driver: EGL first where SDL would otherwise choose GLX, since only an EGL
    /// context lets textures be given their room beside the frame, and what worked before where that fails.
    static std::vector<Kind> kindsToTry(std::string_view videoDriver);

    /// One that needs no display, for drawing into pictures.
    static std::unique_ptr<GlContext> offscreen();
    static bool anyCurrent();

    SDL_Window* window() const { return window_; }

private:
    /// The window and its context; false, with nothing made, where SDL refuses.
    bool make(const char* title, int width, int height, unsigned windowFlags);
    void release();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
};

} // namespace grelo
