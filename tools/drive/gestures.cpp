/*
 * Plays finger and keyboard gestures by sending input events and stepping the game between them.
 * The steps are part of each gesture: they give the game frames in which to see a press, a move or
 * a release. A press stays down until a release follows.
 */
#include "drive/gestures.h"

#include <cmath>

#include "engine/input/keys.h"
#include "engine/input/touches.h"

namespace grelo::drive {
namespace {

constexpr int finger = 0, secondFinger = 1;

} // namespace

void press(Session& session, Vec2 point) {
    touches().press(finger, point);
    session.step();
}

void release(Session& session, Vec2 point) {
    touches().release(finger, point);
    session.step(2);
}

void tap(Session& session, Vec2 point) {
    press(session, point);
    release(session, point);
}

void drag(Session& session, Vec2 from, Vec2 to, int frames) {
    press(session, from);
    // Counts from 1, so the last move lands exactly on the end: from 0 to 100 in 4 frames gives
    // 25, 50, 75, 100.
    for (int frame = 1; frame <= frames; ++frame) {
        touches().move(finger, glm::mix(from, to, static_cast<float>(frame) / static_cast<float>(frames)));
        session.step();
    }
    release(session, to);
}

void pinch(Session& session, Vec2 centre, float from, float to, int frames) {
    // Sends one event for each finger, half the distance to either side of the centre, and then
    // plays a single frame, so both move together. A distance of 100 around x 200 puts them at 150
    // and 250.
    const auto place = [&](void (Touches::*event)(int, Vec2), float distance) {
        (touches().*event)(finger, centre - Vec2(distance / 2, 0));
        (touches().*event)(secondFinger, centre + Vec2(distance / 2, 0));
        session.step();
    };
    place(&Touches::press, from);
    for (int frame = 1; frame <= frames; ++frame) {
        place(&Touches::move, std::lerp(from, to, static_cast<float>(frame) / static_cast<float>(frames)));
    }
    place(&Touches::release, to);
    // With the step inside place this makes two frames after the release, as in release.
    session.step();
}

void tapBoth(Session& session, Vec2 first, Vec2 second) {
    touches().press(finger, first);
    touches().press(secondFinger, second);
    session.step();
    // No step comes between the two releases, so both fingers lift before the next frame.
    touches().release(secondFinger, second);
    release(session, first);
}

void type(Session& session, const std::string& text) {
    constexpr int longestText = 1000;
    keys().onKey({KeyEvent::Kind::End});
    // Deletes backwards from the end, so at most the last 1000 characters go; the start of a
    // longer text would stay.
    for (int i = 0; i < longestText; ++i) keys().onKey({KeyEvent::Kind::Backspace});
    keys().onKey({KeyEvent::Kind::Text, text});
    session.step();
    keys().onKey({KeyEvent::Kind::Enter});
    session.step(2);
}

} // namespace grelo::drive
