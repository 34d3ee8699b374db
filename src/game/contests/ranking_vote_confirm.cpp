/*
 * Draws one or two avatar cards over the yell question and passes the chosen target on to the
 * owner's callback. `InitView` makes the slots, one for a single entrant and two for a couple, and
 * `setInfo` then fills them, so the view has to stand before `setInfo` is called. The target id
 * stored by `setInfo` is what `OnYes` sends.
 */
#include "game/contests/ranking_vote_confirm.h"

#include "game/avatar/avatar_dl_finish.h"
#include "game/core/define_names.h"
#include "game/core/tunables.h"
#include "game/ui/item_animations.h"
#include "game/ui/sex_colors.h"

namespace grelo {
namespace {

using enum ZazazoEntryUnitKind;

// The couple's window is wider by a tenth, 0.62535 against 0.52535, to hold two cards side by
// side.
PopupStyle styleFor(ZazazoEntryUnitKind unit) {
    return {.size = {unit == Couple ? 0.62535f : 0.52535f, 0.87291f}, .hidesMenu = true};
}

std::string question(const char* key, int ticketNum) {
    return T::_(key, ticketNum, AppDefine::LEVEL_FARM_NAME(), AppDefine::tunables().PLAYER_BEGINNER_LEVEL);
}

// Makes a named holder for the avatar's back or front parts. It stays bare until `showEntrants`
// gives it to `setAvatarObject`.
AnimControl& addPartHolder(const View& slot, std::string name, float scale) {
    AnimControl& holder = AnimControl::InstantiateAnimation("", slot.node());
    slot.adopt(holder.node()).name = std::move(name);
    holder.node().scale = Vec2(scale);
    return holder;
}

} // namespace

RankingVoteConfirm::RankingVoteConfirm(ZazazoEntryUnitKind unit, Callback<int> onVote)
    : YellConfirm(styleFor(unit), 48, 0.36f, 0.12f), unit_(unit), onVote_(std::move(onVote)) {}

RankingVoteConfirm::~RankingVoteConfirm() = default;

void RankingVoteConfirm::InitView(const View& view) {
    YellConfirm::InitView(view);
    // The slots hold handles into the view, so those of an earlier view are dropped before new
    // ones are added.
    slots_.clear();
    const View card = view.group("listBase");
    auto& frame = view.picture("listAvaFrame", unit_ == Couple ? "parts_frame_001" : "parts_155");
    // A single card's frame is 1.13 by 1.11 times its picture, which stands half the window high.
    frame.fitted(view.size() * Vec2(1, unit_ == Couple ? 0.5f : 0.555f)).at(0.5f, 0.65f);

    const View inside = card.within(frame.bounds());
    if (unit_ == Couple) {
        // The two cards mirror each other about the middle: each is 0.4525 wide, so the left one
        // spans about 0.032 to 0.484 and the right one 0.516 to 0.968.
        for (const float x : {0.258f, 0.742f})
            addSlot(inside.within(inside.part({x, 0.5019f}, {0.4525f, 0.8912f})), 0.27f);
    } else {
        // Takes the frame's margin off again: a frame 0.555 of the window high, divided by 1.11,
        // leaves the picture its 0.5.
        addSlot(inside.within(inside.part({0.5f, 0.5f}, {1 / 1.13f, 1 / 1.11f})), 0.3f);
    }
}

void RankingVoteConfirm::addSlot(const View& slot, float partScale) {
    // This reference lasts only until the next `emplace_back`, which may move the slots, so it
    // must not outlive this call.
    Slot& made = slots_.emplace_back();
    made.background = slot.frame("listAvatarBG", "ava_white");
    made.back = addPartHolder(slot, "listAvaBG", partScale);
    made.avatar = slot.frame("listAvatar", "Image/null");
    made.front = addPartHolder(slot, "listAvaFT", partScale);

    // On the window itself, so that the name lies over the frame.
    auto& plate =
        view().picture("listNameBG", "parts_024").sized(0.9f * slot.width(), 44).on(*made.avatar, 0.5f, 1.02f);
    made.name = view().text("listName", "", 50).on(plate).verbatim().fitted(0.85f * plate.width());
}

void RankingVoteConfirm::setInfo(const ZazazoEntryUserInfo& user, int ticketNum) {
    voteTargetId_ = user.userId;
    showEntrants({user});
    explain(question("RankingVoteConfirm#427", ticketNum), "RankingVoteConfirm#433");
}

void RankingVoteConfirm::setInfo(const ZazazoEntryCoupleInfo& couple, int ticketNum,
                                 const std::vector<ZazazoEntryUserInfo>& users) {
    // Here the target is the couple's index and not a user id. The callback gets a bare number
    // either way, so it has to know which unit this pop-up was made for.
    voteTargetId_ = couple.coupleIdx;
    showEntrants(users);
    explain(question("RankingVoteConfirmCouple#440", ticketNum), "RankingVoteConfirmCouple#446");
}

void RankingVoteConfirm::showEntrants(const std::vector<ZazazoEntryUserInfo>& users) {
    // With one partner known, only the first slot is filled and the second keeps its blank name
    // and picture. Surplus users are ignored.
    const std::size_t count = std::min(users.size(), slots_.size());
    // All are registered before any load starts, since a load may end at once.
    avatarDLFinish = std::make_unique<AvatarDLFinish>();
    for (std::size_t i = 0; i < count; ++i) {
        avatarDLFinish->AddDLObj(slots_[i].back, users[i].wearAvatar, AvatarCategoryEnum::Back);
        avatarDLFinish->AddDLObj(slots_[i].front, users[i].wearAvatar, AvatarCategoryEnum::Front);
        // The holders are hidden here, before the second loop starts their loads, so parts from an
        // earlier entrant do not show meanwhile.
        slots_[i].back->node().setActive(false);
        slots_[i].front->node().setActive(false);
    }
    for (std::size_t i = 0; i < count; ++i) {
        const Slot& slot = slots_[i];
        const ZazazoEntryUserInfo& user = users[i];
        const std::vector<int>& worn = user.wearAvatar.itemIds;
        slot.name->ChangeText(user.name);
        slot.background->tinted(CommonFunc::getSexBGColor(user.sex));
        slot.avatar->setUserAvatarTexture(user.userId, user.wearAvatar.hash, TextureSizeKind::M, user.sex);
        CommonFunc::setAvatarObject(slot.back, worn, AvatarCategoryEnum::Back, true, avatarDLFinish->report());
        CommonFunc::setAvatarObject(slot.front, worn, AvatarCategoryEnum::Front, true, avatarDLFinish->report());
    }
}

} // namespace grelo
