#pragma once

#include <cstdint>
#include <vector>

#include "game/data/records/friends.h"
#include "game/tutorial/driver/tutorial_script.h"

namespace grelo {

/// Sending a present: a sample friend's card from the list, a crop from sample holdings, the confirmation, and the
/// friendship grown in the list.
class TutorialPresent final : public TutorialScript {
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
        Scene_999,
        Wait,
    };

    /// The player, then the two sample friends. The list on show holds this very object.
    std::vector<FriendUser> friendList;
    /// What the chosen crop brings, written when its confirmation is filled.
    std::int64_t addFriendship = 0;

    explicit TutorialPresent(TutorialBase& base);

    void InitFriendUserList();

private:
    std::vector<TutorialStep> steps() override;
    void startView() override;
    void openPresent();
    void openConfirm();
};

} // namespace grelo
