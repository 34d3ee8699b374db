#pragma once

#include <vector>

#include "game/data/records/contests.h"
#include "game/net/command.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class SeriousYellConfirm;

/// The price list of serious yells, one row for each of the master data's "rankingCost" rows: a yell worth that many
/// points, paid in diamonds. A chosen row is confirmed, and the yell goes through the opener, which reads the reply.
///
///     selection = SeriousYellSelection::spawn(popups);
///     selection->open();
///     selection->setContestInfo(userId, contestId, bind(&Card::sendSeriousYell), true);
class SeriousYellSelection final : public Popup {
public:
    /// Adds the opener's refusals and reply handler to the yell, and sends it.
    using Sender = Callback<Command>;

    /// The atlas of rows has six pictures; rows beyond them are left out.
    static constexpr std::size_t mostRows = 6;

    SeriousYellSelection();

    /// Makes it, and its confirmation after it, under `parent`.
    static Handle<SeriousYellSelection> spawn(Node& parent);

    /// `target` is a user id, or a couple's index. From the user card the menu stays hidden when it closes.
    void setContestInfo(int target, int contestId, Sender send, bool fromCard);

    /// The fields of the yell for the row chosen.
    static std::vector<CommandField> voteFields(int contestId, int target, const SeriousYellInfo& info);

private:
    void InitView(const View& view) override;
    bool menuReturns() const override { return !frendPopup; }
    void OnYes(int row);
    void OnConfirmNo();
    void OnConfirmYes();
    void getServerVoteUser();

    SeriousYellInfo info;
    bool enough_ = false;
    int targetUser_id = 0;
    int targetContest_id = 0;
    Sender getRequestVoteUser;
    bool frendPopup = false;
    Handle<SeriousYellConfirm> seriousYellConfirm;
};

} // namespace grelo
