#pragma once

#include "game/ui/kit/popup.h"

namespace grelo {

/// A whole screen of the friend scene: the friend list, the search, the request lists, the proposal list, the present
/// choice. It stands behind the scene's pop-ups and above the backdrop, builds its view at each showing and tears it
/// down when the scene moves to another page.
class FriendPage : public Popup {
public:
    /// Shows the page from its first state: view built anew, first command sent.
    virtual void openPage() { open(); }

protected:
    FriendPage();
};

} // namespace grelo
