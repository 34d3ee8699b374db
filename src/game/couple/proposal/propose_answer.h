#pragma once

#include "game/couple/proposal/proposal_host.h"
#include "game/data/records/outfit.h"
#include "game/data/user_status.h"
#include "game/friends/card/user_card.h"
#include "game/ui/kit/popup.h"

namespace grelo {

/// The player's own proposal that waits for its answer, with the time left; it may be withdrawn.
class ProposeInviteConfirm final : public Popup, public CardTarget {
public:
    explicit ProposeInviteConfirm(ProposalHost host);

    void open(const UserStatus& user, std::string deadline);
    void openFromCard(const Offer& offer) override;

private:
    void InitView(const View& view) override;
    void onStep() override;
    void OnYes();
    void afterRefusal();

    ProposalHost host_;
    UserStatus user_;
    std::string limitTime;
    Handle<GUI3DTextBase> timeText;
};

/// A proposal that the player has received: accept, decline or leave it open. An accepted one leads to the wedding.
class ProposeRequest final : public Popup, public CardTarget {
public:
    explicit ProposeRequest(ProposalHost host);

    /// A built-in `face` stands for a user who has no picture on the server.
    void open(const UserStatus& user, std::string deadline, UserWearAvatar avatar, std::string face = {});
    void openFromCard(const Offer& offer) override;

private:
    void InitView(const View& view) override;
    void onStep() override;
    void answer(bool accepts);
    void getRequestFriendRequestPropose(bool accepts, const Json& reply);
    void afterRefusal();

    ProposalHost host_;
    UserStatus user_;
    UserWearAvatar avatar_;
    std::string face_;
    std::string limitTime;
    Handle<GUI3DTextBase> timeText;
};

} // namespace grelo
