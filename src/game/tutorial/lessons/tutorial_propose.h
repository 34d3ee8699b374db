#pragma once

#include <vector>

#include "game/data/records/friends.h"
#include "game/tutorial/driver/tutorial_script.h"

namespace grelo {

/// Both sides of a proposal, with sample users of the other sex: the player proposes to one and sees the engagement,
/// then answers the proposal of the other and sees the list as a married player.
class TutorialPropose final : public TutorialScript {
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
        Scene_090,
        Scene_100,
        Scene_110,
        Scene_120,
        Scene_999,
        Wait,
    };

    /// The player, then the one proposed to and the one who proposes. The list on show holds this very object.
    std::vector<FriendUser> friendList;
    /// The proposals received; its entry is the second sample user's, whose changes go back to `friendList`.
    std::vector<FriendUser> proposeList;

    explicit TutorialPropose(TutorialBase& base);

    void InitFriendUserList();

private:
    std::vector<TutorialStep> steps() override;
    void startView() override;
    void beforeReport() override;
    /// What the proposal list changed of the one who proposes.
    void keepProposer();
};

} // namespace grelo
