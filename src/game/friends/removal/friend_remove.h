#pragma once

#include "engine/io/json.h"
#include "game/data/user_status.h"
#include "game/ui/kit/popup.h"

namespace grelo {

/// Asks before ending a friendship, and ends it with "friend.leave". Call `SetInfo`, then `open`.
class FriendRemove final : public Popup {
public:
    struct Host {
        /// The friendship has ended: the screen that shows the user loads it again, as a stranger's.
        Action afterRemoval = {};
        /// The server refused: the screen starts again.
        Action afterRefusal = {};
    };

    explicit FriendRemove(Host host);

    void SetInfo(const UserStatus& user);

private:
    void InitView(const View& view) override;
    void OnYes();
    void getRequestFriendLeave(const Json& reply);

    Host host_;
    UserStatus userStatus_;
};

} // namespace grelo
