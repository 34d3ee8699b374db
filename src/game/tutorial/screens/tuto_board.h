#pragma once

#include "game/board/bbs_screen.h"
#include "game/board/personal/bbs_main.h"
#include "game/data/records/friends.h"

namespace grelo {

/// What a board needs of its scene, in the tutorial: only the node it hangs under. Its pop-ups stay unbuilt, since
/// nothing on a lesson's board reaches them.
class TutoBoardScreen final : public BBSScreen {
public:
    explicit TutoBoardScreen(Node& gui) : gui_(gui) {}
    Node& gui() override { return *gui_; }

private:
    Handle<Node> gui_;
};

/// The board of a lesson's sample friend: the friend's greeting and one topic of theirs, and the player's own
/// record among the writers, for the topic that the player writes.
BBSMain::Sample sampleBoard(const FriendUser& owner);

} // namespace grelo
