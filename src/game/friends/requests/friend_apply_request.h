#pragma once

#include <vector>

#include "game/friends/card/user_card.h"
#include "game/net/command.h"
#include "game/ui/kit/popup.h"

namespace grelo {

struct UserStatus;

/// The refusals of "friend.reply_request" and "friend.reply_request_multiple", for every screen that sends them.
Command withReplyRefusals(Command command);

/// Approves or refuses the friend request of one user, or approves those of several.
class FriendApplyRequest final : public Popup, public CardTarget {
public:
    struct Host {
        /// The answer went through; the player's friend status is up to date.
        Action afterReply = {};
        /// After the error pop-up.
        Action afterRefusal = {};
        /// The window's words; a lesson asks in its own. `who` names the one user.
        struct Words {
            const char* title = "FriendApplyRequest#268";
            const char* who = "FriendApplyRequest#288";
            const char* about = "FriendApplyRequest#306";
            /// The lesson's lines each end with a line break.
            bool linesEndWithBreak = false;
        } words = {};
    };

    explicit FriendApplyRequest(Host host);

    void SetInfo(const UserStatus& user);
    void SetInfo(std::vector<int> userIds);
    void openFromCard(const Offer& offer) override;

private:
    void InitView(const View& view) override;
    void OnYes(int answer);
    void getRequestReplyRequest(const Json& reply);

    Host host_;
    int userId_ = 0;
    std::string name_;
    std::vector<int> approvalList;
    bool isMultipleApproval = false;
    int selectId = 0;
};

/// Withdraws the friend request that the player has sent to one user.
class FriendApplyConfirm final : public Popup, public CardTarget {
public:
    struct Host {
        Action afterCancel = {};
        Action afterRefusal = {};
    };

    explicit FriendApplyConfirm(Host host);

    void SetInfo(const UserStatus& user);
    void openFromCard(const Offer& offer) override;

private:
    void InitView(const View& view) override;
    void OnYes();
    void getRequestFriendCancel(const Json& reply);

    Host host_;
    int userId_ = 0;
};

} // namespace grelo
