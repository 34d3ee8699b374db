/*
 * Turns SDL events into calls on `touches()` and `keys()`. `handle` sorts an event by type, and
 * mouse and finger positions go through `toScreen`, which relies on the rectangle last given to
 * `setView`. `step` belongs before each frame: it moves the wheel's pinch on and switches SDL's
 * text input to match `keys().textInputArea`. `composing_` links the two paths, since it holds key
 * presses back while the input method has unfinished text and is cleared when text input stops.
 */
#include "engine/host/input_events.h"

#include <SDL.h>

#include <algorithm>

#include "engine/base/fault.h"
#include "engine/input/collider.h"
#include "engine/input/hit_test.h"
#include "engine/input/keys.h"
#include "engine/input/touches.h"
#include "engine/scene/screen.h"

namespace grelo {
namespace {

// `handleFinger` numbers real fingers from 1, so the mouse never shares a number with one of them.
constexpr int mouseFinger = 0;

// The shortcuts are tested before the plain keys, so Shift+Delete is `Cut` and only then can
// Delete be `Delete`. Letters without Ctrl give nothing here, as typed text comes by
// `SDL_TEXTINPUT`.
std::optional<KeyEvent::Kind> kindOf(const SDL_Keysym& key) {
    using enum KeyEvent::Kind;
    const bool control = (key.mod & KMOD_CTRL) != 0;
    const bool shift = (key.mod & KMOD_SHIFT) != 0;
    if ((key.sym == SDLK_v && control) || (key.sym == SDLK_INSERT && shift)) return Paste;
    if ((key.sym == SDLK_c && control) || (key.sym == SDLK_INSERT && control)) return Copy;
    if ((key.sym == SDLK_x && control) || (key.sym == SDLK_DELETE && shift)) return Cut;
    if (key.sym == SDLK_a && control) return SelectAll;
    switch (key.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Enter;
    case SDLK_ESCAPE: return Escape;
    case SDLK_BACKSPACE: return Backspace;
    case SDLK_DELETE: return Delete;
    case SDLK_LEFT: return Left;
    case SDLK_RIGHT: return Right;
    case SDLK_HOME: return Home;
    case SDLK_END: return End;
    default: return std::nullopt;
    }
}

void offer(KeyEvent::Kind kind, std::string text = {}, bool extend = false) {
    guarded([&] { keys().onKey({kind, std::move(text), extend}); });
}

} // namespace

void InputEvents::setView(const Rect& shown, Vec2 windowSize) {
    shown_ = shown;
    windowSize_ = windowSize;
}

// The window's y runs down and the screen's runs up, hence the flip. With a 1136 by 640 screen
// shown unscaled at the window's corner, (284, 160) becomes (284, 480). Points in the margins are
// not clamped and land outside the screen. The lower limit of 1 keeps an empty rectangle from
// dividing by zero.
Vec2 InputEvents::toScreen(Vec2 inWindow) const {
    const Vec2 fraction = (inWindow - shown_.min()) / glm::max(shown_.size(), Vec2(1));
    return Vec2(fraction.x, 1 - fraction.y) * screen().size;
}

void InputEvents::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL: return handleMouse(event);
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: return handleFinger(event);
    default: return handleKey(event);
    }
}

void InputEvents::handleMouse(const SDL_Event& event) {
    if (event.type == SDL_MOUSEMOTION) {
        // The position is kept even with no button held, because the wheel uses it later.
        mouse_ = toScreen(Vec2(event.motion.x, event.motion.y));
        if (event.motion.state & SDL_BUTTON_LMASK) touches().move(mouseFinger, mouse_);
    } else if (event.type == SDL_MOUSEWHEEL) {
        // The wheel has one taker: `keys().onWheel` if set, else a list under the pointer, else
        // the pinch.
        if (keys().onWheel) {
            guarded([&] { keys().onWheel(event.wheel.preciseY); });
        } else if (!wheelOverList(event.wheel.preciseY)) {
            pinch_.turn(event.wheel.preciseY, mouse_);
        }
    } else if (event.button.button == SDL_BUTTON_LEFT) {
        mouse_ = toScreen(Vec2(event.button.x, event.button.y));
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            touches().press(mouseFinger, mouse_);
        } else {
            touches().release(mouseFinger, mouse_);
        }
    }
}

bool InputEvents::wheelOverList(float notches) const {
    const Collider* hit = hitTest(mouse_);
    WheelTarget* target = hit ? hit->node().getAbove<WheelTarget>() : nullptr;
    if (!target || !target->onWheel) return false;
    // The outcome of the handler is not looked at: the wheel counts as taken once a target has
    // one, and does not pinch as well.
    guarded([&] { target->onWheel(notches); });
    return true;
}

void InputEvents::handleFinger(const SDL_Event& event) {
    // Trackpads report fingers too, but not as places on the display, so only touch screens pass.
    if (SDL_GetTouchDeviceType(event.tfinger.touchId) != SDL_TOUCH_DEVICE_DIRECT) return;
    const std::optional<std::int64_t> name = event.tfinger.fingerId;
    auto place = std::ranges::find(fingers_, name);
    if (place == fingers_.end()) {
        // A finger that was not seen going down gets no number, and its moves and lift are
        // dropped.
        if (event.type != SDL_FINGERDOWN) return;
        // The lowest free place is used again: with fingers 1 and 2 down, lifting 1 gives the next
        // finger number 1, while 2 keeps its own.
        place = std::ranges::find_if(fingers_, [](const auto& taken) { return !taken; });
        if (place == fingers_.end()) place = fingers_.emplace(place);
        *place = name;
    }

    const int finger = static_cast<int>(place - fingers_.begin()) + 1;
    // SDL gives finger positions as fractions of the window, while `toScreen` expects window
    // units.
    const Vec2 position = toScreen(Vec2(event.tfinger.x, event.tfinger.y) * windowSize_);
    if (event.type == SDL_FINGERDOWN) {
        touches().press(finger, position);
    } else if (event.type == SDL_FINGERMOTION) {
        touches().move(finger, position);
    } else {
        touches().release(finger, position);
        // The place is emptied, not erased, since erasing would renumber the fingers after it.
        place->reset();
    }
}

void InputEvents::handleKey(const SDL_Event& event) {
    const auto compose = [this](const char* text) {
        // An empty text means that the composition has ended, so keys count again.
        composing_ = *text != '\0';
        offer(KeyEvent::Kind::Composition, text);
    };
    if (event.type == SDL_TEXTINPUT) {
        composing_ = false;
        offer(KeyEvent::Kind::Text, event.text.text);
    } else if (event.type == SDL_TEXTEDITING) {
        compose(event.edit.text);
    } else if (event.type == SDL_TEXTEDITING_EXT) {
        compose(event.editExt.text);
        // The receiver owns the text of an extended event. `offer` has copied it into a string by
        // now, so it can go.
        SDL_free(event.editExt.text);
    } else if (event.type == SDL_KEYDOWN && !composing_) {
        // Not reached while composing, when Enter, Backspace and the arrows serve the input method
        // and must not edit the field too.
        if (const auto kind = kindOf(event.key.keysym)) offer(*kind, {}, (event.key.keysym.mod & KMOD_SHIFT) != 0);
    }
}

void InputEvents::step() {
    pinch_.step(touches());
    followTextInput();
}

void InputEvents::followTextInput() {
    // SDL is told only when the area changes, not every frame.
    if (keys().textInputArea == textInputArea_) return;
    const bool wasOn = textInputArea_.has_value();
    textInputArea_ = keys().textInputArea;
    if (!textInputArea_) {
        // Without this, a composition cut short would go on blocking the keys.
        composing_ = false;
        return SDL_StopTextInput();
    }
    const Vec2 scale = shown_.size() / screen().size;
    // SDL wants the top left corner, which is the area's upper edge: on a screen 640 high, a
    // `yMax` of 100 lies 540 points from the top, before scaling.
    const Vec2 corner = shown_.min() + Vec2(textInputArea_->x, screen().size.y - textInputArea_->yMax()) * scale;
    const Vec2 size = textInputArea_->size() * scale;
    const SDL_Rect area{static_cast<int>(corner.x), static_cast<int>(corner.y), static_cast<int>(size.x),
                        static_cast<int>(size.y)};
    // An area that merely moves updates the rectangle without starting text input again.
    if (!wasOn) SDL_StartTextInput();
    SDL_SetTextInputRect(&area);
}

} // namespace grelo
