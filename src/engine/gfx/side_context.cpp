/*
 * Runs a thread with a context of its own, which takes requests for texture storage from a queue
 * in the order they came. Each caller blocks on a future until its texture's name, or 0, is there.
 * The lock guards the queue and the closed flag, and is not held during OpenGL calls.
 */
#include "engine/gfx/side_context.h"

#include <EGL/egl.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <bit>

namespace grelo {

std::shared_ptr<SideContext> SideContext::besideCurrent() {
    const EGLDisplay display = eglGetCurrentDisplay();
    const EGLContext current = eglGetCurrentContext();
    if (display == EGL_NO_DISPLAY || current == EGL_NO_CONTEXT) return nullptr;
    // The config of the context it shares with, as sharing asks.
    EGLint id = 0, found = 0;
    if (!eglQueryContext(display, current, EGL_CONFIG_ID, &id)) return nullptr;
    const std::array<EGLint, 3> same{EGL_CONFIG_ID, id, EGL_NONE};
    EGLConfig config = nullptr;
    if (!eglChooseConfig(display, same.data(), &config, 1, &found) || found != 1) return nullptr;
    return std::make_shared<SideContext>(display, config, current);
}

// The thread starts in this list. Its member is declared last, so the lock, the queue and the
// handles exist before `run` uses them.
SideContext::SideContext(void* display, void* config, void* shared)
    : display_(display),
      config_(config),
      shared_(shared),
      thread_([this](const std::stop_token& stop) { run(stop); }) {}

SideContext::~SideContext() {
    close();
}

unsigned SideContext::setAside(int width, int height, int levels) {
    std::future<unsigned> made;
    {
        const std::scoped_lock hold(lock_);
        if (closed_) return 0;
        // The future is taken under the lock, before the thread can move the request out of the
        // queue.
        made = queue_.emplace_back(Request{width, height, levels, {}}).made.get_future();
    }
    wake_.notify_one();
    // Waits without the lock, which the thread needs to reach the request.
    return made.get();
}

bool SideContext::open() {
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return false;
    const std::array<EGLint, 3> version{EGL_CONTEXT_CLIENT_VERSION, 3, EGL_NONE};
    context_ = eglCreateContext(display_, config_, shared_, version.data());
    if (context_ == EGL_NO_CONTEXT) return false;
    // It draws nothing, so it needs no surface where the driver allows that.
    if (eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) return true;
    const std::array<EGLint, 5> side{EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    surface_ = eglCreatePbufferSurface(display_, config_, side.data());
    return surface_ != EGL_NO_SURFACE && eglMakeCurrent(display_, surface_, surface_, context_);
}

void SideContext::run(const std::stop_token& stop) {
    // Without a context the loop still runs, so that callers get 0 instead of waiting for ever.
    const bool current = open();
    std::unique_lock hold(lock_);
    // After a stop this still returns true while requests are queued, so those are answered before
    // the loop ends.
    while (wake_.wait(hold, stop, [this] { return !queue_.empty(); })) {
        Request request = std::move(queue_.front());
        queue_.pop_front();
        hold.unlock();
        request.made.set_value(current ? make(request) : 0);
        hold.lock();
    }
    for (Request& request : queue_) request.made.set_value(0);
    queue_.clear();
    hold.unlock();
    // Released first, since a context destroyed while current lives on until it is released.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
    if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
    eglReleaseThread();
}

unsigned SideContext::make(const Request& request) {
    const auto longest = static_cast<unsigned>(std::max({request.width, request.height, 1}));
    // Storage with more levels than a full chain is an error. For 1024 by 512 the limit is 11,
    // from 1024 down to 1.
    const int levels = std::clamp(request.levels, 1, static_cast<int>(std::bit_width(longest)));
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Not glTexImage2D: that holds the driver's lock on every texture while it clears, and the main thread's drawing
    // would wait for it.
    glTexStorage2D(GL_TEXTURE_2D, levels, GL_RGBA8, request.width, request.height);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &name);
        name = 0;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    // The other context may use it only once it is complete.
    glFinish();
    return name;
}

void SideContext::close() {
    {
        const std::scoped_lock hold(lock_);
        // The destructor calls this again after an explicit close, and a thread can be joined only
        // once.
        if (closed_) return;
        closed_ = true;
    }
    // The flag is already set, so nothing is queued after the stop. The join is outside the lock,
    // which `run` takes to finish.
    thread_.request_stop();
    thread_.join();
}

} // namespace grelo
