#pragma once

#include "game/data/records/friends.h"
#include "game/tutorial/driver/tutorial_script.h"

namespace grelo {

/// Finding users by a condition, asking one to be a friend, and accepting a request, on sample users.
class TutorialFriendEntry final : public TutorialScript {
public:
    enum Scene {
        Scene_000,
        Scene_005,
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
        Scene_105,
        Scene_110,
        Scene_120,
        Scene_130,
        Scene_140,
        Scene_150,
        Scene_160,
        Scene_170,
        Scene_180,
        Scene_190,
        Scene_200,
        Scene_999,
        Wait,
    };

    explicit TutorialFriendEntry(TutorialBase& base);

    /// The users that the search finds, made afresh at each run; the screens show these very lists.
    std::vector<SimpleUserData> searchDummyList;
    std::vector<SimpleUserData> requestDummyList;

private:
    std::vector<TutorialStep> steps() override;
    void startView() override;
    /// What an armed control's tap does: moves the lesson to `next`.
    Action to(int next);
    /// Arms the card's request button, whose tap hands the card's user to `popup` and opens it.
    template <class Popup>
    void armCardRequest(Popup& popup, int next);
};

} // namespace grelo
