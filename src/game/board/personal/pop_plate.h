#pragma once

#include <string>

#include "game/ui/kit/view.h"

namespace grelo {

struct OtherUserData;

/// One post on the plate of a personal board's pop-up: the writer's face, lamp and couple mark, name, time and text,
/// and the counts that are 1 or more.
struct PopPlate {
    std::string time;
    /// As it is shown: cut, or the deleted post's message.
    std::string text;
    bool deleted = false;
    /// Below 0 for a post that shows no reply count.
    int replyNum = -1;
    int goodNum = 0;
};

/// Draws the plate "parts_015_0" centred at (0.5, `y`) of the window and returns it.
GUI3DTextureBase& drawPopPlate(const View& window, float y, const PopPlate& post, const OtherUserData& writer);

} // namespace grelo
