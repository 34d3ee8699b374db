#pragma once

#include <vector>

#include "game/data/records/friends.h"
#include "game/tutorial/driver/tutorial_script.h"

namespace grelo {

/// Writing on a friend's board: a sample friend's card from the list, the friend's board, a topic written with the
/// keyboard, and the friendship grown in the list.
class TutorialWriteComment final : public TutorialScript {
public:
    enum Scene {
        Scene_000,
        Scene_010,
        Scene_020,
        Scene_030,
        Scene_040,
        Scene_050,
        Scene_060,
        Scene_070,
        Scene_080,
        Scene_999,
        Wait,
    };

    /// The player, then the two sample friends. The list on show holds this very object.
    std::vector<FriendUser> friendList;

    explicit TutorialWriteComment(TutorialBase& base);

    void InitFriendUserList();

private:
    std::vector<TutorialStep> steps() override;
    void startView() override;
    /// The write button opens the keyboard as often as the player likes, until a topic has been written.
    void armWrite(bool withCursor);
};

} // namespace grelo
