#include "engine/gfx/gl_context.h"

#include <SDL.h>
#include <fmt/format.h>

#include "engine/base/fault.h"

namespace grelo {

namespace {

/// With what the window's context asks for.
void openDisplay() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw Fault(fmt::format("The display cannot be opened ({}).", SDL_GetError()));
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) SDL_GL_SetAttribute(channel, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
}

} // namespace

GlContext::GlContext(const char* title, int width, int height, unsigned windowFlags) {
    openDisplay();
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::vector<Kind> kinds = kindsToTry(driver ? driver : "");
    for (std::size_t tried = 0; tried < kinds.size(); ++tried) {
        // Read as the window loads the OpenGL library, and as the display opens; a choice the player set in the
        // environment still holds.
        if (kinds[tried] != Kind::Default) {
            SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, kinds[tried] == Kind::Egl ? "1" : "0");
        }
        if (tried > 0) {
            // A kind that failed leaves SDL's OpenGL calls set up for it, so the next opens the display anew.
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            openDisplay();
        }
        if (make(title, width, height, windowFlags)) return;
    }
    const Fault fault(fmt::format("OpenGL ES 3 is not available ({}).", SDL_GetError()));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw fault;
}

std::vector<GlContext::Kind> GlContext::kindsToTry(std::string_view videoDriver) {
    // Wayland and the offscreen driver use EGL already.
    if (videoDriver == "x11") return {Kind::Egl, Kind::Glx};
    return {Kind::Default};
}

bool GlContext::make(const char* title, int width, int height, unsigned windowFlags) {
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               windowFlags | SDL_WINDOW_OPENGL);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (context_) return true;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
}

GlContext::~GlContext() {
    release();
}

void GlContext::release() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<GlContext> GlContext::offscreen() {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // Nothing reads events here, so SDL must not turn an interrupt into one.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return std::make_unique<GlContext>("", 1, 1, SDL_WINDOW_HIDDEN);
}

bool GlContext::anyCurrent() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GL_GetCurrentContext() != nullptr;
}

} // namespace grelo
