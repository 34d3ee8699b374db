#include "game/tutorial/screens/tuto_present_confirm.h"

#include <cmath>

#include "game/core/define_names.h"
#include "game/core/text.h"
#include "game/core/tunables.h"
#include "game/data/app_game_data.h"
#include "game/friends/presents/present_rules.h"
#include "game/ui/widgets/palette.h"

namespace grelo {
namespace {} // namespace

std::int64_t tutoPresentFriendship(std::int64_t friendly, float rate) {
    const float product = static_cast<float>(friendly) * rate;
    return static_cast<std::int64_t>(std::trunc(product));
}

TutoFriendPresentConfirm::TutoFriendPresentConfirm()
    : Popup({.size = {0.47535f, 0.87291f}, .depth = 5, .hidesMenu = true, .centre = {0.5f, 0.547f}}) {}

void TutoFriendPresentConfirm::setItem(const UserStatus& target, int id, WarehouseKind kind, int num,
                                       CropRankEnum rank) {
    targetUser_ = target;
    itemId_ = id;
    kind_ = kind;
    itemNum_ = num;
    rank_ = rank;
    const AppCrop& crop = AppFunc::getGameData().getCropData(id);
    itemName_ = crop.name + rankSuffix(rank);
    explanation_ = crop.explanation;
    friendship_ = tutoPresentFriendship(crop.friendly, rankRate(rank));
    hasItem_ = true;
    fill();
}

void TutoFriendPresentConfirm::InitView(const View& view) {
    const float width = view.width();
    // Built with the words of an empty form; the item, once set, takes their place.
    nameObj_ = view.text("nameObj", T::_("TutoFriendPresentConfirm#218"), 46)
                   .at(0.5f, 0.95f, Anchor::UpperCenter)
                   .verbatim()
                   .fitted(0.9f * width);
    view.item("imgObj", cropItemKind(rank_), itemId_).sized(0.3f * width, 0.3f * width).at(0.25f, 0.72f);
    numObj_ = view.text("numObj", T::_("TutoFriendPresentConfirm#246"), 42).at(0.45f, 0.85f, Anchor::UpperLeft);
    explaObj_ = view.text("explaObj", T::_("TutoFriendPresentConfirm#259"), 42)
                    .at(0.45f, 0.77f, Anchor::UpperLeft)
                    .aligned(TextAlignment::Left)
                    .verbatim()
                    .wrapped(0.45f * width);
    friName_ = view.text("friName", T::_("TutoFriendPresentConfirm#271", AppDefine::FRIENDSHIP_NAME()), 44)
                   .at(0.5f, 0.5f, Anchor::UpperCenter)
                   .fitted(0.9f * width);
    friValue_ = view.text("friValue", T::_("TutoFriendPresentConfirm#282", AppDefine::FRIENDSHIP_NAME()), 44)
                    .at(0.5f, 0.4f, Anchor::UpperCenter);
    view.text("explainObj", T::_("TutoFriendPresentConfirm#294", AppDefine::PRESENT_NAME()), 54)
        .at(0.5f, 0.3f, Anchor::UpperCenter)
        .wrapped(0.9f * width);
    // Neither sends anything: the yes waits for the lesson, and the no is there to be read.
    const View::YesNo buttons = view.yesNo(0.15f, {}, {});
    yesBtn_ = buttons.yesBtn;
    if (hasItem_) fill();
}

void TutoFriendPresentConfirm::fill() {
    if (!nameObj_) return;
    nameObj_->ChangeText(itemName_);
    numObj_->ChangeText(T::_("TutoFriendPresentConfirm#503", AppDefine::POSSESS_NAME(), itemNum_));
    explaObj_->ChangeText(explanation_);
    friName_->ChangeText(T::_("TutoFriendPresentConfirm#507", targetUser_.name));
    friValue_->ChangeText(T::_("TutoFriendPresentConfirm#510", AppDefine::FRIENDSHIP_NAME(), friendship_));
}

} // namespace grelo
