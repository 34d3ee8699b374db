#pragma once

#include <memory>

#include "game/avatar/avatar_dl_finish.h"
#include "game/data/records/friend_status.h"
#include "game/data/records/outfit.h"
#include "game/data/user_status.h"
#include "game/ui/kit/popup.h"

namespace grelo {

/// Points a single player to a friend of the other sex. Each acknowledgement may name the next one, who is shown in
/// the same way after this one has left, until the server names nobody.
class FriendAdvicePopup final : public Popup {
public:
    struct Host {
        /// Once per showing: the arrival queue may go on. With a next advice it comes after `onNext`.
        Action onDone = {};
        /// The next advice, to be shown after this one has left, before the queue goes on.
        Callback<const FriendAdvice&> onNext = {};
    };

    explicit FriendAdvicePopup(Host host);
    void setinfo(const FriendAdvice& advice) { advice_ = advice; }

private:
    void InitView(const View& view) override;
    void onClosed() override;
    void OnYes();
    void getRequestCheckAdvice(const Json& reply);

    Host host_;
    FriendAdvice advice_;
    std::optional<FriendAdvice> next_;
};

/// A stranger the server suggests, on a profile card, with a one-tap friend request.
class FriendApplyAdvice final : public Popup {
public:
    struct Host {
        /// Closed without a request: the arrival queue may go on.
        Action onDone = {};
        /// The request went out.
        Action afterRequest = {};
    };

    explicit FriendApplyAdvice(Host host);
    void setinfo(const UserStatus& user, const UserWearAvatar& avatar);

    /// The comment as the card shows it: the default greeting for none, and no more than 85 UTF-16 units.
    static std::string commentText(const std::string& comment);

private:
    void InitView(const View& view) override;
    void OnYes();
    void OnNo();
    void OnApply();
    void getRequestCircleJoinRequest(const Json& reply);

    Host host_;
    UserStatus userStatus;
    UserWearAvatar wearAvatar;
    /// The worn back and front decorations show together, once both have loaded.
    std::unique_ptr<AvatarDLFinish> avatarDLFinish;
};

} // namespace grelo
