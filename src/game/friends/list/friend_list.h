#pragma once

#include "game/friends/friend_page.h"

namespace grelo {

class FriendBase;

/// The player's friends in two columns, 20 rows a page, the own row first and the spouse's second.
class FriendList final : public FriendPage {
public:
    explicit FriendList(FriendBase& base);

private:
    void InitView(const View& view) override;

    FriendBase& parentBase;
};

} // namespace grelo
