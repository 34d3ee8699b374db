#pragma once

#include <string>

#include "engine/io/json.h"
#include "game/data/kinds.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class Fields;

/// The "friend_bonus_result" block of "present.list": what the player's friends did together, and what it paid.
struct FriendBonusAggregateResultInfo {
    int friend_bonus_id = 0;
    std::string action_kind_str;
    int action_friend_num = 0;
    ItemKind reward_item_kind = ItemKind::Money;
    int reward_item_id = 0;
    int reward_item_num = 0;
    /// How often the reward was given; 0 means that there is nothing to show.
    int reward_qty = 0;
    std::string st_dttm;
    std::string ed_dttm;

    void describe(Fields& f);
};

/// Unknown keys and missing ones leave their fields as they are.
FriendBonusAggregateResultInfo readFriendBonusResult(const Json& block);
/// The reward's words: its name and unit where it has them, then the whole amount.
std::string friendBonusRewardText(const FriendBonusAggregateResultInfo& info);

/// Tells what a friend bonus paid. The warehouse opens it after "present.list" when `reward_qty` is above 0:
/// `setActive(true)`, `setInfo`, `Rise`. Its one button closes it.
class FriendBonusAggregateResultPopup final : public Popup {
public:
    FriendBonusAggregateResultPopup();

    void setInfo(const FriendBonusAggregateResultInfo& info);

private:
    void InitView(const View& view) override;

    Handle<GUI3DTextBase> explain1Text_, explain2Text_;
    Handle<GUI3DTextureBase> itemImg_;
};

} // namespace grelo
