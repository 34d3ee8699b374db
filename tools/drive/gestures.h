#pragma once

#include <string>

#include "drive/session.h"
#include "engine/base/math.h"

/// What fingers do, in screen points. Each steps the game for as long as it takes.
namespace grelo::drive {

void press(Session& session, Vec2 point);
void release(Session& session, Vec2 point);
void tap(Session& session, Vec2 point);
void drag(Session& session, Vec2 from, Vec2 to, int frames);
/// Two fingers, from one distance to another.
void pinch(Session& session, Vec2 centre, float from, float to, int frames);
/// Two fingers that go down and up together.
void tapBoth(Session& session, Vec2 first, Vec2 second);
/// Replaces the text of the open keyboard and presses Enter.
void type(Session& session, const std::string& text);

} // namespace grelo::drive
