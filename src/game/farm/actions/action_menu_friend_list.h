#pragma once

#include "game/ui/kit/popup.h"

namespace grelo {

class MainFarmBase;

/// The farms that the player can visit: friends', a contest's leaders' and favourites.
class ActionMenuFriendList final : public Popup {
public:
    explicit ActionMenuFriendList(MainFarmBase& farm);

    /// Covers the farm and opens on the tab that suits it. The close button uncovers it again.
    void openOverFarm();

private:
    void InitView(const View& view) override;

    MainFarmBase& parentBase;
};

} // namespace grelo
