#pragma once

#include <optional>
#include <string>

#include "engine/io/json.h"
#include "game/ui/kit/confirm_popup.h"

namespace grelo {

/// Sells vote tickets for diamonds once the player has none: for the avatar contest of the voting screen, or for the
/// room contest from a user card or a board thread. Twins that differ in their texts and in what follows a purchase.
class YellTicketRecover final : public ConfirmPopup {
public:
    enum class Kind { Ranking, Interior };

    struct Host {
        /// The ticket count of the reply, or none when it has none; the yells for each entrant start again either way.
        Callback<std::optional<int>> afterPurchase = {};
        /// The error pop-up's button. Empty: the voting screen's scene starts again on the ranking list, and the room
        /// contest's pop-up just closes.
        Action afterRefusal = {};
    };

    YellTicketRecover(Kind kind, Host host, bool hidesMenu = true);

    /// The voting screen's: under `root`, as "RankingVoteYellRecover".
    static Handle<YellTicketRecover> spawnRanking(Node& root, Host host);

    /// `contestName` is shown on the voting screen's only.
    void setInfo(int contestId, int price, const std::string& contestName = "");
    /// The room contest's No, which the host gives before each opening; it also ends a purchase.
    void setNoAction(Action action) { noAction_ = std::move(action); }
    void menuHidden(bool hides) { style.hidesMenu = hides; }

private:
    void InitView(const View& view) override;
    void OnYes() override;
    void OnNo() override;
    void getRequestVoteYellRecover(const Json& reply);
    void refused();

    Kind kind_;
    Host host_;
    Action noAction_;
    int zazazoId = 0;
    int ticketPrize = 0;
    std::string titleText;
};

} // namespace grelo
