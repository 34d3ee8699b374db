#pragma once

#include "engine/scene/node.h"

namespace grelo {

class EntryHost;

/// The entry checks: whatever waits for the player is presented, one item at a time, before a freshly loaded farm
/// becomes playable. The items are in entry_items.h, and their order in this class's tables.
class CheckFarmPopup final : public Component {
public:
    explicit CheckFarmPopup(EntryHost& farm) : parentBase(farm) {}

    /// Ends when nothing is left. An item may instead reload the farm or leave the scene.
    Task checkMyPagePopup();

    /// Plays the level-ups that a quest has brought, and then reloads the farm. Without any it does nothing and
    /// answers false.
    bool setLevelUpShow();

    // Set by a quest's reward, and cleared once their shows are armed.
    bool m_levelUpFlg = false;
    bool m_coupleLevelUpFlg = false;
    /// How many of the read notices have been reported to the server from this screen.
    std::size_t reportedNotices = 0;

private:
    EntryHost& parentBase;
};

} // namespace grelo
