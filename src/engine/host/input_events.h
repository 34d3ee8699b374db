#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/base/math.h"
#include "engine/host/wheel_pinch.h"

union SDL_Event;

namespace grelo {

/// Hands SDL's mouse, finger and key events to the world's `Touches` and `Keys`.
class InputEvents {
public:
    /// `shown` is where the screen lies in a window of `windowSize`, in the window's own units from its top left.
    void setView(const Rect& shown, Vec2 windowSize);
    void handle(const SDL_Event& event);
    /// Call it before each frame.
    void step();

private:
    void handleMouse(const SDL_Event& event);
    /// False when no list lies under the pointer to take the wheel.
    bool wheelOverList(float notches) const;
    void handleFinger(const SDL_Event& event);
    void handleKey(const SDL_Event& event);
    void followTextInput();
    Vec2 toScreen(Vec2 inWindow) const;

    Rect shown_{0, 0, 1, 1};
    Vec2 windowSize_{1, 1};
    Vec2 mouse_{};
    WheelPinch pinch_;
    /// SDL's names of the fingers that are down; a finger's place here is its number in the game, less one.
    std::vector<std::optional<std::int64_t>> fingers_;
    std::optional<Rect> textInputArea_;
    bool composing_ = false;
};

} // namespace grelo
