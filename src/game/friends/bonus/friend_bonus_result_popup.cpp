/*
 * Turns the server's friend bonus block into a record, words its reward and shows both in a
 * one-button pop-up. The JSON is read through `describe`, `friendBonusRewardText` builds the
 * reward's words from the record, and `setInfo` puts them into the widgets that `InitView` has
 * made.
 */
#include "game/friends/bonus/friend_bonus_result_popup.h"

#include "engine/io/fields.h"
#include "game/core/define_names.h"
#include "game/data/master/item_texts.h"

namespace grelo {

// The one table of keys and fields. A new field must be added here, or reading leaves it at its
// default.
void FriendBonusAggregateResultInfo::describe(Fields& f) {
    f("friend_bonus_id", friend_bonus_id)("action_kind_str", action_kind_str)("action_friend_num", action_friend_num);
    f("reward_item_kind", reward_item_kind)("reward_item_id", reward_item_id)("reward_item_num", reward_item_num);
    f("reward_qty", reward_qty)("st_dttm", st_dttm)("ed_dttm", ed_dttm);
}

FriendBonusAggregateResultInfo readFriendBonusResult(const Json& block) {
    return fromJson<FriendBonusAggregateResultInfo>(block);
}

std::string friendBonusRewardText(const FriendBonusAggregateResultInfo& info) {
    const ItemKind kind = info.reward_item_kind;
    const std::string name = CommonFunc::getItemName(kind, info.reward_item_id);
    // The amount covers all the times the reward was given: 3 items given 4 times are worded as
    // 12.
    const std::string amount =
        CommonFunc::getItemNum(kind, info.reward_item_num * info.reward_qty, info.reward_item_id);
    switch (kind) {
    // Crops come as a separate kind for each rank, so the unit after the name tells a seed from a
    // B, A or S crop.
    case ItemKind::Crop: return name + AppDefine::CROP_RANK_SEED_UNIT() + "\n" + amount;
    case ItemKind::Money:
    case ItemKind::Gold:
    // These three kinds are told by their amount alone, without a name. The line break still
    // follows it, as a second line would in the other cases.
    case ItemKind::PaidDiamond: return amount + "\n";
    case ItemKind::CropB: return name + AppDefine::CROP_RANK_B_UNIT() + "\n" + amount;
    case ItemKind::CropA: return name + AppDefine::CROP_RANK_A_UNIT() + "\n" + amount;
    case ItemKind::CropS: return name + AppDefine::CROP_RANK_S_UNIT() + "\n" + amount;
    default: return name + "\n" + amount;
    }
}

FriendBonusAggregateResultPopup::FriendBonusAggregateResultPopup()
    : Popup({.size = {0.420969f, 0.809187f}, .depth = 5, .hidesMenu = true}) {}

// The texts are built from their keys without values. `setInfo` replaces them later, so it has to
// follow the building of the view.
void FriendBonusAggregateResultPopup::InitView(const View& view) {
    const float width = 0.9f * view.width();
    view.text("titleText", T::_("FriendBonusAggregateResultPopup#179"), 70).at(0.5f, 0.9f).bold().fitted(width);
    explain1Text_ = view.text("explain1Text", T::_("FriendBonusAggregateResultPopup#193"), 44)
                        .at(0.5f, 0.78f)
                        .verbatim()
                        .spaced(1.2f)
                        .wrapped(width);
    itemImg_ = view.picture("itemImg", "item_s").at(0.5f, 0.52f);
    explain2Text_ = view.text("explain2Text", T::_("FriendBonusAggregateResultPopup#218"), 46)
                        .at(0.5f, 0.27f)
                        .spaced(1.2f)
                        .wrapped(width);
    view.button("yesBtn", "button_118", bind(&FriendBonusAggregateResultPopup::Hide)).at(0.5f, 0.12f).sound("tap");
}

void FriendBonusAggregateResultPopup::setInfo(const FriendBonusAggregateResultInfo& info) {
    // The handles are empty until `InitView` has run. A call before that changes nothing, and the
    // record is not kept for later.
    if (!explain1Text_) return;
    explain1Text_->ChangeText(
        T::_("FriendBonusAggregateResultPopup#251", info.action_kind_str, info.action_friend_num, info.reward_qty));
    // The picture is chosen by kind and id only; the amount stands in the text below it.
    itemImg_->setItemImageTexture("", info.reward_item_kind, info.reward_item_id, TextureSizeKind::S);
    explain2Text_->ChangeText(T::_("FriendBonusAggregateResultPopup#269", friendBonusRewardText(info)));
}

} // namespace grelo
