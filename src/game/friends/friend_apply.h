#pragma once

#include <vector>

#include "engine/io/json.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class Command;
struct UserStatus;

/// The refusals of a friend request, one text for each code the server gives, wherever the request is sent from.
Command& withFriendRequestRefusals(Command& request);

/// Asks before a friend request to one user or to several, and sends it. Call a `SetInfo`, then `open`.
class FriendApply final : public Popup {
public:
    /// What the screen underneath does. Each may stay empty.
    struct Host {
        /// The pop-up starts to leave, for whatever reason.
        Action onHide = {};
        /// The request has been sent, so the relations on show are out of date.
        Action afterRequest = {};
        Action afterRefusal = {};
        /// The window's words; a lesson asks in its own. `question` may be null; `who` names the one user.
        struct Words {
            const char* title = "FriendApply#256";
            const char* question = "FriendApply#288";
            const char* who = "FriendApply#291";
            const char* about = "FriendApply#308";
            /// The lesson's lines each end with a line break.
            bool linesEndWithBreak = false;
        } words = {};
    };

    explicit FriendApply(Host host);

    void SetInfo(const UserStatus& user);
    void SetInfo(int userId);
    void SetInfo(std::vector<int> userIds);

private:
    struct Target {
        std::vector<int> ids;
        bool bulk = false;
        /// Empty when it is not shown.
        std::string name = {};
    };

    void InitView(const View& view) override;
    void OnYes();
    void getRequestCircleJoinRequest(const Json& reply);
    void leave();

    Host host_;
    Target target_{.bulk = true};
};

} // namespace grelo
