#pragma once

#include <optional>

#include "game/couple/proposal/proposal_host.h"
#include "game/data/records/outfit.h"
#include "game/data/user_status.h"
#include "game/friends/card/user_card.h"
#include "game/ui/kit/popup.h"

namespace grelo {

/// Asks before the player proposes to a user, shows the engagement once the server has the proposal, and keeps what
/// the wedding needs when the user accepted at once.
class ProposeInvite final : public Popup, public CardTarget {
public:
    explicit ProposeInvite(ProposalHost host);

    /// The user's outfit is known on the profile, not on the card. A built-in `face` stands for a user who has no
    /// picture on the server.
    void open(const UserStatus& user, std::optional<UserWearAvatar> avatar, std::string face = {});
    void openFromCard(const Offer& offer) override;

private:
    void InitView(const View& view) override;
    void OnYes();
    void getRequestInviteProposeFriend(const Json& reply);
    void keepWedding(const Json& reply);
    void onEngaged(bool autoFlg);
    void afterRefusal();

    ProposalHost host_;
    UserStatus user_;
    std::optional<UserWearAvatar> avatar_;
    std::string face_;
};

/// Who proposes within the cool-down after a divorce, the player's or the user's, sees how long it still runs.
class ProposeRemainingPopup final : public Popup, public CardTarget {
public:
    ProposeRemainingPopup();

    /// The cool-down ends: the player's and the user's. Only those still to come are counted down.
    void open(const UserStatus& user, DateTime userDivorceEnd, DateTime friendDivorceEnd);
    void openFromCard(const Offer& offer) override;

    /// The countdown text for the cool-downs that began at these divorce times, at `now`.
    static std::string countdown(std::optional<DateTime> playerDivorce, std::optional<DateTime> userDivorce,
                                 DateTime now);

private:
    void InitView(const View& view) override;
    void onStep() override;
    void UpdateIntervalTimer();

    UserStatus user_;
    std::optional<DateTime> playerDivorce_, userDivorce_;
    Handle<GUI3DTextBase> explainText;
};

} // namespace grelo
