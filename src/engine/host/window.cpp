/*
 * Opens the window and paces the game. Each pass of `run` refreshes the input's view, drains SDL's
 * events, runs one world frame and sleeps until the next is due. `handle` keeps window events and
 * F11 to itself and passes the rest to `InputEvents`; the flags it sets, `closed_` and
 * `minimised_`, steer the loop. Drawing happens inside the world's frame, through the callback
 * that `runFrame` hands over, and the window's shape follows the screen's orientation afterwards.
 */
#include "engine/host/window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <string_view>
#include <thread>

#include "engine/base/fault.h"
#include "engine/gfx/draw_list.h"
#include "engine/gfx/gl_context.h"
#include "engine/gfx/renderer.h"
#include "engine/host/screen_fit.h"

namespace grelo {
namespace {

using Steady = std::chrono::steady_clock;

/// A slow machine leaves out this many drawings in a row to keep the game's pace; beyond that the game slows down.
constexpr int mostFramesUndrawn = 3;
constexpr int smallestSide = 160;
/// How much of the display's height a window that is turned upright may take.
constexpr float uprightShare = 0.9f;

void setHints() {
    // Otherwise SDL would also report a touch as a mouse, and one finger would press twice under
    // two numbers.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Long compositions then come whole, as `SDL_TEXTEDITING_EXT`, instead of in the fixed buffer
    // of the plain event.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
}

/// Without a display SDL falls back on a driver that shows nothing, and the game would seem to hang.
void requireDisplay() {
    const bool unseen = std::string_view(SDL_GetCurrentVideoDriver()) == "offscreen";
    // A driver named in the environment was asked for, so even an unseen one is accepted then.
    require(!unseen || SDL_getenv("SDL_VIDEODRIVER"), "There is no display to open a window on.");
}

} // namespace

GameWindow::GameWindow(const char* title, Vec2 size, bool fullscreen) : landscapeSize_(size) {
    // The hints come before the context because SDL reads some of them while it starts video or
    // creates a window.
    setHints();
    const unsigned flags =
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    context_ = std::make_unique<GlContext>(title, static_cast<int>(size.x), static_cast<int>(size.y), flags);
    requireDisplay();
    SDL_SetWindowMinimumSize(context_->window(), smallestSide, smallestSide);
    SDL_GL_SetSwapInterval(1);
    // SDL may begin with text input on; `InputEvents` assumes that it starts off.
    SDL_StopTextInput();
    SDL_PumpEvents(); // lets the window take its real size
}

// Defined here, where `GlContext` is complete, as `unique_ptr` needs that to delete it.
GameWindow::~GameWindow() = default;

// In pixels, while `size` is in window units; the two differ on high-density displays. Both give
// at least 1 a side, so that later divisions hold.
Vec2 GameWindow::pixelSize() const {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(context_->window(), &width, &height);
    return Vec2(std::max(width, 1), std::max(height, 1));
}

Vec2 GameWindow::size() const {
    int width = 0, height = 0;
    SDL_GetWindowSize(context_->window(), &width, &height);
    return Vec2(std::max(width, 1), std::max(height, 1));
}

void GameWindow::run(const std::function<void(bool)>& setPaused) {
    renderer().expectLiveFrames();
    Steady::time_point due = Steady::now();
    bool paused = false;
    int undrawn = 0;
    while (!closed_) {
        // Done on every pass, since resizing or a new screen size moves the rectangle. SDL's mouse
        // positions are in window units, hence `size` and not `pixelSize`.
        input_.setView(letterbox(screen().size, size()), size());
        // With a null argument the event stays in the queue, so the loop below still gets it.
        if (paused) SDL_WaitEvent(nullptr);
        for (SDL_Event event; SDL_PollEvent(&event);) handle(event);
        if (paused != minimised_) {
            paused = minimised_;
            setPaused(paused);
            // The time spent minimised must not count as lateness.
            due = Steady::now();
        }
        if (paused) continue;

        const auto step =
            std::chrono::duration_cast<Steady::duration>(std::chrono::duration<float>(world().deltaTime()));
        due += step;
        const bool late = Steady::now() > due;
        // While frames stay late, `undrawn` climbs to 3, and the next frame asks for a drawing in
        // spite of the delay.
        const bool drawn = runFrame(!late || undrawn == mostFramesUndrawn);
        undrawn = drawn ? 0 : undrawn + 1;
        // The remaining delay is forgiven here, so the game slows down instead of racing to catch
        // up. Late frames left undrawn keep their debt, and the sleep below returns at once.
        if (late && drawn) due = Steady::now();
        std::this_thread::sleep_until(due);
    }
}

void GameWindow::handle(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        closed_ = true;
    } else if (event.type == SDL_WINDOWEVENT) {
        const auto change = event.window.event;
        if (change == SDL_WINDOWEVENT_MINIMIZED) minimised_ = true;
        if (change == SDL_WINDOWEVENT_RESTORED || change == SDL_WINDOWEVENT_MAXIMIZED) minimised_ = false;
    } else if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11) {
        // Holding the key down must not flip the window back and forth.
        if (!event.key.repeat) toggleFullscreen();
    } else {
        input_.handle(event);
    }
}

bool GameWindow::runFrame(bool wanted) {
    input_.step();
    bool drawn = false;
    world().runFrame([&] {
        if (!wanted) return;
        draw();
        drawn = true;
    });
    followOrientation();
    return drawn;
}

void GameWindow::draw() {
    const Vec2 pixels = pixelSize();
    const Rect shown = letterbox(screen().size, pixels);
    // The density is that of the rectangle really drawn: a 1136 by 640 screen on 2272 by 1400
    // pixels covers 2272 by 1280, which gives 2.
    screen().density = shown.height / screen().size.y;
    renderer().draw(static_cast<int>(pixels.x), static_cast<int>(pixels.y), PixelBox::within(shown));
    SDL_GL_SwapWindow(context_->window());
}

void GameWindow::followOrientation() {
    if (portrait_ == screen().portrait()) return;
    portrait_ = screen().portrait();
    SDL_Window* window = context_->window();
    if (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) return;

    Vec2 wanted = landscapeSize_;
    if (portrait_) {
        // The landscape size is saved before turning, so that turning back restores what the
        // player had chosen.
        landscapeSize_ = size();
        wanted = {landscapeSize_.y, landscapeSize_.x};
        SDL_Rect display{};
        if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window), &display) == 0) {
            // For a usable height of 1000, a 1136 by 640 window turns to 640 by 1136 and shrinks
            // to about 507 by 900. If the bounds cannot be read, it is not shrunk.
            wanted *= std::min(1.0f, uprightShare * static_cast<float>(display.h) / wanted.y);
        }
    }
    SDL_SetWindowSize(window, static_cast<int>(wanted.x), static_cast<int>(wanted.y));
    // The value is a marker that asks SDL to centre, not a coordinate, so it serves for both x and
    // y. A failed display lookup falls back on the first display.
    const int centred =
        static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(std::max(0, SDL_GetWindowDisplayIndex(window))));
    SDL_SetWindowPosition(window, centred, centred);
}

void GameWindow::toggleFullscreen() {
    const bool fullscreen = SDL_GetWindowFlags(context_->window()) & SDL_WINDOW_FULLSCREEN;
    SDL_SetWindowFullscreen(context_->window(), fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

} // namespace grelo
