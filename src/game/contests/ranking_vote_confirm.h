#pragma once

#include <memory>
#include <vector>

#include "game/contests/yell_confirm.h"
#include "game/data/records/contests.h"

namespace grelo {

class AnimControl;
class AvatarDLFinish;

/// The question before a yell in an avatar contest, under a card of the entrant or the couple.
class RankingVoteConfirm final : public YellConfirm {
public:
    /// `onVote` sends the yell for a user id or a couple's index, and closes the pop-up when it likes.
    RankingVoteConfirm(ZazazoEntryUnitKind unit, Callback<int> onVote);
    ~RankingVoteConfirm() override;

    void setInfo(const ZazazoEntryUserInfo& user, int ticketNum);
    /// `users` are the partners that are known, the husband first.
    void setInfo(const ZazazoEntryCoupleInfo& couple, int ticketNum, const std::vector<ZazazoEntryUserInfo>& users);

private:
    struct Slot {
        Handle<GUI3DTextureBase> background, avatar;
        Handle<AnimControl> back, front;
        Handle<GUI3DTextBase> name;
    };

    void InitView(const View& view) override;
    void addSlot(const View& slot, float partScale);
    void showEntrants(const std::vector<ZazazoEntryUserInfo>& users);
    void OnYes() override { onVote_(voteTargetId_); }

    ZazazoEntryUnitKind unit_;
    Callback<int> onVote_;
    int voteTargetId_ = 0;
    std::vector<Slot> slots_;
    std::unique_ptr<AvatarDLFinish> avatarDLFinish;
};

} // namespace grelo
