#include "game/friends/friend_page.h"

namespace grelo {

// Behind every pop-up of the layer.
FriendPage::FriendPage()
    : Popup({.frame = "window_024",
             .layer = LayerName::GUI,
             .depth = 10,
             .curtain = Curtain::None,
             .entrance = Entrance::InPlace}) {}

} // namespace grelo
