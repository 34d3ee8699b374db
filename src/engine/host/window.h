#pragma once

#include <functional>
#include <memory>

#include "engine/base/math.h"
#include "engine/host/input_events.h"

namespace grelo {

class GlContext;

/// The game's window and its main loop. The screen keeps its size in points and is scaled to fit. Not `Window`: that is
/// the game's pop-ups, and two classes of one name are one to the linker, which then destroys a pop-up as this.
class GameWindow {
public:
    /// Throws a Fault that tells the player why there can be no window.
    GameWindow(const char* title, Vec2 size, bool fullscreen);
    ~GameWindow();

    Vec2 pixelSize() const;

    /// Runs the world at its frame rate until the window is closed. Minimising and restoring go to `setPaused`.
    void run(const std::function<void(bool)>& setPaused);

private:
    Vec2 size() const;
    void handle(const SDL_Event& event);
    /// Whether the frame was drawn: the world draws none that swaps the scene.
    bool runFrame(bool wanted);
    void draw();
    void followOrientation();
    void toggleFullscreen();

    std::unique_ptr<GlContext> context_;
    InputEvents input_;
    bool closed_ = false;
    bool minimised_ = false;
    bool portrait_ = false;
    Vec2 landscapeSize_;
};

} // namespace grelo
