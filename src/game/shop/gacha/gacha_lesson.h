#pragma once

#include "engine/base/handle.h"
#include "engine/base/math.h"

namespace grelo {

class Node;
class View;

/// The beginner quest's step that teaches a draw on gacha tickets.
namespace GachaLesson {

/// While the player's tutorial runs and its quest step is the gacha's.
bool running();
/// Until the lesson's draw has been shown.
bool beforeDraw();

/// The lesson's arrow, hidden, under the view; `rotation` in degrees.
Handle<Node> arrow(const View& view, float scale, float rotation, Vec2 at);

} // namespace GachaLesson
} // namespace grelo
