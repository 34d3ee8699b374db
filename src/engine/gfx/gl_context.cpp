#include "engine/gfx/gl_context.h"

#include <SDL.h>
#include <fmt/format.h>

#include "engine/base/fault.h"

namespace grelo {

GlContext::GlContext(const char* title, int width, int height, unsigned windowFlags) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw Fault(fmt::format("The display cannot be opened ({}).", SDL_GetError()));
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) SDL_GL_SetAttribute(channel, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               windowFlags | SDL_WINDOW_OPENGL);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        const Fault fault(fmt::format("OpenGL ES 3 is not available ({}).", SDL_GetError()));
        release();
        throw fault;
    }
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
