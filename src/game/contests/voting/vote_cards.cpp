/*
 * Builds the strip of entrant cards from the loaded lists and opens what a tap on a card leads to:
 * an avatar preview or the user card. setList() is the one full rebuild: it drops the old cards,
 * refreshes the header, then lets the single or the couple builder order the shown indices, cut
 * the current window out of them and append one column per card. entryResource() walks the same
 * order and window on a copy, so what it notes matches what gets built. Cards keep indices into
 * the records of lists_, not the records themselves, so the lists must stay as they were built
 * from until the next setList(); setVoteRecoverActive() relies on this.
 */
#include "game/contests/voting/ranking_vote.h"

#include <algorithm>
#include <string>

#include "game/avatar/avatar_dl_finish.h"
#include "game/avatar/preview/avatar_scaling_disp.h"
#include "game/avatar/preview/popups.h"
#include "game/contests/contest_config.h"
#include "game/contests/voting/vote_layout.h"
#include "game/contests/voting/vote_stores.h"
#include "game/contests/voting/yell_words.h"
#include "game/core/anim_control.h"
#include "game/core/dates.h"
#include "game/core/jump.h"
#include "game/core/lamp.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/data/user_status.h"
#include "game/friends/card/user_card.h"
#include "game/net/download/download_controller.h"
#include "game/ui/item_animations.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/scene_switch.h"
#include "game/ui/sex_colors.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

using enum VoteFilterKind;
using enum ZazazoEntryUnitKind;

using namespace vote_layout;

/// The card's buttons, beside each other under a card.
constexpr float kButtonScale = 0.72f;
// What is worn at the back and the front grows with the avatar's picture; these suit a panel 428 high.
constexpr float kAnimationGrowth = kPanel.height / 428;
// Both scales follow the panel's height in proportion: a panel 642 high is 1.5 times the
// reference, which would give 0.45 for a single card and 0.405 for a partner.
constexpr float kSingleAnimationScale = 0.3f * kAnimationGrowth;
constexpr float kCoupleAnimationScale = 0.27f * kAnimationGrowth;

using namespace vote_stores;

/// What an empty list says under each filter; a filter the screen does not know says nothing.
std::string emptyText(VoteFilterKind filter) {
    switch (filter) {
    case All: return T::_("RankingVote#1465");
    case Voted: return T::_("RankingVote#1477");
    case Upper: return T::_("RankingVote#1468");
    case Friend: return T::_("RankingVote#1471");
    case Mypage: return T::_("RankingVote#1474");
    case Voter: return T::_("RankingVote#1480");
    }
    return {};
}

} // namespace

// The cards

CardContext RankingVote::cardContext() const {
    // Taken fresh on each call, so the voting period is checked against the present time and the
    // ticket count is the current one. coupleContest describes the contest, while listUnitKind
    // describes the list on show; the two can differ, as addCard() allows for when a couple
    // contest lists its voters as single cards.
    const ZazazoInfo& contest = lists_.zazazoInfo;
    return {.filter = voteFilterKind,
            .coupleContest = lists_.isCoupleContest(),
            .mascot = lists_.isMascot(),
            .voteOpen = CommonFunc::checkPeriodDttmStEd(contest.voteStDttm, contest.voteEdDttm),
            .seriousOffered = lists_.seriousOffered(),
            .ticketNum = lists_.ticketNum};
}

// Does nothing while the page is closed. The teardown comes first because the words, the cards and
// the avatar watchers all refer to things inside the old columns.
void RankingVote::setList() {
    if (!isOpen()) return;
    words_->reset();
    cards_.clear();
    // The loads started in addAvatar() hold report callbacks of these watchers, so each watcher is
    // told it is invalid before it is destroyed.
    for (const auto& watcher : avatarDLFinishList) watcher->Invalid();
    avatarDLFinishList.clear();
    list_->clear();
    // -1 means that the player has no card in the window; the builders fill in one of the two when
    // they meet the player's own entry.
    myIdx = myCoupleIdx = -1;
    fireWorks->node().setActive(false);
    skipBtn->hide();
    setFilterChangeImage();
    setVoteEntryBtn();
    setVoteTicketNumText();
    setVoteFilterRightBtn();
    setSortBtn();
    setButtonActiveOnMascotContest();
    const bool voteOpen = cardContext().voteOpen;
    if (lists_.listUnitKind == Couple)
        setCoupleList(voteOpen);
    else
        setSingleList(voteOpen);
    // Also wipes the text of an earlier empty list, since a list with cards sets an empty string.
    explainListText->ChangeText(cards_.empty() ? emptyText(voteFilterKind) : std::string());
    // A fresh strip tells of earlier pages and of cards beyond its end only; later pages wait for a drag.
    scrollLeftMark->show(lists_.page > 0);
    // Has to follow the builders: cardWidth_ is set there, and before them it would still be the
    // width of the previous list's cards.
    scrollRightMark->show(!cards_.empty() && list_->maxOffset() >= kMarkShare * cardWidth_);
    moveScrollBar();
}

// The index is one into the records, as in Card::listIdx, not a place on the strip. It is looked
// up in couples or users by listUnitKind, and at() throws if it is out of range.
bool RankingVote::isOwnCard(int index) const {
    if (lists_.listUnitKind == Couple) {
        // A player without a couple has -1 here. Without the first test, a record that also
        // carries -1 would pass for the player's own.
        return me().coupleIdx != -1 && lists_.couples.at(static_cast<std::size_t>(index)).coupleIdx == me().coupleIdx;
    }
    return lists_.users.at(static_cast<std::size_t>(index)).userId == me().id;
}

/// Under all entrants the partner comes first and the player second.
void RankingVote::leadSingles(std::vector<int>& order) const {
    if (voteFilterKind != All) return;
    // The partner is led second and so ends up in front. With the order A, me, B, partner, the
    // first call gives me, A, B, partner and the second gives partner, me, A, B.
    leadBy(order, lists_.users, me().id);
    if (me().partnerUserId > 0) leadBy(order, lists_.users, me().partnerUserId);
}

// Unlike leadSingles() this works under every filter and passes the filter on. It can change the
// order, so callers take the size for cardWindow() only afterwards.
void RankingVote::leadCouples(std::vector<int>& order) const {
    dropLonelyCouples(order, lists_);
    leadCouple(order, lists_.couples, me().coupleIdx, voteFilterKind);
}

/// Notes what the cards about to be built wear at the back and the front, where the device lacks it.
void RankingVote::entryResource() {
    DownloadController& download = downloads();
    // Starts from an empty list, so that notes made for an earlier page or filter are not carried
    // over.
    download.clearCheckResouceId();
    const auto note = [&](const ZazazoEntryUserInfo& user) {
        for (const int id : user.wearAvatar.itemIds) {
            const AvatarCategoryEnum category = AppFunc::getGameData().getAvatarData(id).category;
            // Only these two categories matter, as they are the ones addAvatar() plays as
            // animations; the rest of the outfit is part of the avatar's picture.
            if (category == AvatarCategoryEnum::Front || category == AvatarCategoryEnum::Back)
                download.setCheckResouceData(ItemKind::Avatar, id, FileCategory::Animation);
        }
    };
    const bool couples = lists_.listUnitKind == Couple;
    // A copy, so that looking ahead leaves the shown order alone. The builders apply the same lead
    // functions to the stored order itself.
    std::vector<int> order = couples ? lists_.shownCouples : lists_.shownUsers;
    couples ? leadCouples(order) : leadSingles(order);
    const CardWindow window = cardWindow(lists_, voteFilterKind, static_cast<int>(order.size()));
    for (int k = 0; k < window.count; ++k) {
        const auto index = static_cast<std::size_t>(order.at(static_cast<std::size_t>(window.start + k)));
        if (!couples) {
            note(lists_.users.at(index));
            continue;
        }
        for (const ZazazoEntryUserInfo* member : lists_.membersOf(lists_.couples.at(index))) {
            // membersOf() can give a null entry for a member, which is passed over here and in
            // setCoupleList().
            if (member) note(*member);
        }
    }
}

void RankingVote::setSingleList(bool) {
    std::vector<int>& order = lists_.shownUsers;
    leadSingles(order);
    const CardWindow window = cardWindow(lists_, voteFilterKind, static_cast<int>(order.size()));
    listStartIdx = window.start;
    cardWidth_ = kSingleWidth;
    const CardContext context = cardContext();
    for (int k = 0; k < window.count; ++k) {
        // Three kinds of index meet here. With window.start 20 and k 3 the place in the order is
        // 23; if order[23] is 7, the card shows users[7]. myIdx then takes the place, 23, while
        // the card's listIdx and the button callbacks take the record, 7.
        const int index = order.at(static_cast<std::size_t>(window.start + k));
        const ZazazoEntryUserInfo& user = lists_.users.at(static_cast<std::size_t>(index));
        const bool own = user.userId == me().id;
        if (own) myIdx = window.start + k;
        const View column = appendCard(k, window.count, kSingleGap);
        // Centred on the card's width, not the column's, because a column also holds the gap to
        // its right. For a card 200 wide in a column of 220, the centre lies 100 from the column's
        // left edge.
        const Rect plate =
            Rect::around({column.box().x + kSingleWidth / 2, panel_.centre().y}, {kSingleWidth, kSingleHeight});
        column.frame("listBase", "ava_white", plate)
            .tinted(CommonFunc::getSexBGColor(user.sex))
            .onTap(bind(&RankingVote::OnAvatarPreview, user.userId));
        addAvatar(column, plate, user, kSingleAnimationScale);
        auto& namePlate = column.picture("listNameBG", "parts_178")
                              .sized(0.9f * kSingleWidth, 44)
                              .atPoint({plate.centre().x, plate.yMax() + 24})
                              .onTap(bind(&RankingVote::OnContactPopUp, user.userId));
        column.text("listName", user.name, 54).on(namePlate, 0.55f).verbatim().fitted(0.7f * namePlate.width());
        column.picture("listLoginLamp", Lamp::getTextureName(user.lastLoginDttm)).on(namePlate, 0.05f);

        const CardButtons buttons = singleCardButtons(context, user, own);
        addCard(column, index, own, buttons, user.score, user.limit, false);
        // The yell words belong to the player's own card on their own page only, so the stored
        // count of yells is consulted nowhere else in this builder.
        if (own && voteFilterKind == Mypage) {
            const int total = user.score;
            const int difference = takeNewYells(selection().m_zazazoId, total);
            words_->arm(column, plate, difference, total, false, bind([this] { skipBtn->hide(); }));
        }
    }
    // Asked after the loop, because arm() on the own card decides whether the words run. setList()
    // has reset them, so a run from the previous build does not count.
    celebrate(voteFilterKind == Mypage && words_->running());
}

void RankingVote::setCoupleList(bool) {
    std::vector<int>& order = lists_.shownCouples;
    leadCouples(order);
    const CardWindow window = cardWindow(lists_, voteFilterKind, static_cast<int>(order.size()));
    listStartIdx = window.start;
    cardWidth_ = kCoupleWidth;
    const CardContext context = cardContext();
    for (int k = 0; k < window.count; ++k) {
        const int index = order.at(static_cast<std::size_t>(window.start + k));
        const ZazazoEntryCoupleInfo& couple = lists_.couples.at(static_cast<std::size_t>(index));
        const bool own = isOwnCard(index);
        if (own) myCoupleIdx = window.start + k;
        const View column = appendCard(k, window.count, kCoupleGap);
        const Rect frame =
            Rect::around({column.box().x + kCoupleWidth / 2, panel_.centre().y - kCoupleDrop * kCoupleHeight},
                         {kCoupleWidth, kCoupleHeight});
        const auto members = lists_.membersOf(couple);
        for (const ZazazoEntryUserInfo* member : members) {
            // The fractions are left edges within the frame: in a frame 1000 wide the wife's plate
            // starts at 517.7 and the other's at 30.7. A member with any part but Wife goes to the
            // left.
            if (member) addPartner(column, frame, *member, member->part == PartEnum::Wife ? 0.5177f : 0.0307f);
        }
        // Added after the partners, so it lies over their plates and takes the tap for the couple
        // as a whole.
        column.frame("listAvaFrame", "parts_frame_001", frame)
            .onTap(bind(&RankingVote::OnCoupleAvatarPreview, couple.coupleIdx));
        addCard(column, index, own, coupleCardButtons(context, own), couple.score, couple.limit, true);
        if (own && voteFilterKind == Mypage) {
            const int difference = takeNewYells(selection().m_zazazoId, couple.score);
            words_->arm(column, frame, difference, couple.score, true, bind([this] { skipBtn->hide(); }));
        }
    }
    celebrate(voteFilterKind == Mypage && words_->running());
}

/// The strip stops where the first or the last card fills the one-card window in the middle; the cards beside it
/// still show. The gap lies between cards only.
View RankingVote::appendCard(int k, int count, float gap) {
    // cardWidth_ must be set before the first call, and k must run from 0 to count - 1 for both
    // margins to appear. In a strip 600 wide with cards of 200 and a gap of 0.1, each margin is
    // 200. Three cards then take 220 + 220 + 200, the content is 1040 wide and the furthest offset
    // is 440, exactly two steps of 220, which puts the third card in the middle.
    const float margin = (strip_.width - cardWidth_) / 2;
    if (k == 0) list_->append("head", margin);
    const View column = list_->append(fmt::format("card{}", k), k + 1 < count ? cardWidth_ * (1 + gap) : cardWidth_);
    if (k + 1 == count) list_->append("tail", margin);
    return column;
}

/// The fireworks stay until the next build; the skip button goes with the words.
void RankingVote::celebrate(bool shown) {
    fireWorks->node().setActive(shown);
    if (shown) fireWorks->LoopPlay(0, 0, 0);
    skipBtn->show(shown);
}

void RankingVote::addPartner(const View& column, Rect frame, const ZazazoEntryUserInfo& user, float x) {
    // A partner's plate is a little larger than a single card's. At its full height it would stand out over the top
    // of the frame, so it stops under the frame's line.
    const float bottom = frame.y + 0.0563f * frame.height;
    // The smaller of the wanted height and the room left under the rim. With a frame from 0 to
    // 400, a rim of 10 and a single height of 400, the bottom is 22.52, the wanted height 415 and
    // the room 367.48, so the plate is 367.48 high.
    const Vec2 size{1.0375f * kSingleWidth, std::min(1.0375f * kSingleHeight, frame.yMax() - kCoupleFrameRim - bottom)};
    const Rect plate{frame.x + x * frame.width, bottom, size.x, size.y};
    column.frame("listAvatarBG", "ava_white", plate).tinted(CommonFunc::getSexBGColor(user.sex));
    addAvatar(column, plate, user, kCoupleAnimationScale);
    // Stands with its lower edge on the top of the frame, clear of the frame's own tap area, so a
    // tap on a name opens that partner's card and not the couple's preview.
    auto& namePlate = column.picture("listNameBG", "parts_178")
                          .sized(0.9f * size.x, 44)
                          .atPoint({plate.centre().x, frame.yMax()}, Anchor::LowerCenter)
                          .onTap(bind(&RankingVote::OnContactPopUp, user.userId));
    column.text("listName", user.name, 54).on(namePlate, 0.55f).verbatim().fitted(0.7f * namePlate.width());
    column.picture("listLoginLamp", Lamp::getTextureName(user.lastLoginDttm)).on(namePlate, 0.05f);
}

/// The entrant's picture between the animations of what they wear at the back and at the front, shown together once
/// all three are there.
void RankingVote::addAvatar(const View& column, Rect plate, const ZazazoEntryUserInfo& user, float animationScale) {
    const auto holder = [&](const char* name) -> AnimControl& {
        AnimControl& made = AnimControl::InstantiateAnimation("", column.node());
        column.within(plate).adopt(made.node()).name = name;
        made.node().scale = Vec2(animationScale);
        // Hidden at first, so that an animation does not appear before the rest of the avatar is
        // there.
        made.node().setActive(false);
        return made;
    };
    // The order of creation is the order of the layers: back animation, picture, front animation.
    AnimControl& back = holder("listAvaBG");
    auto& avatar = column.frame("listAvatar", "Image/null", plate);
    AnimControl& front = holder("listAvaFT");
    // Held by pointer, so the watcher keeps its address when the list grows with later cards; this
    // reference and the report callbacks depend on that. Both objects are added to it before the
    // loads below start, so a report finds them known.
    AvatarDLFinish& watcher = *avatarDLFinishList.emplace_back(std::make_unique<AvatarDLFinish>());
    watcher.AddDLObj(back, user.wearAvatar, AvatarCategoryEnum::Back);
    watcher.AddDLObj(front, user.wearAvatar, AvatarCategoryEnum::Front);
    avatar.setUserAvatarTexture(user.userId, user.wearAvatar.hash, TextureSizeKind::M, user.sex);
    CommonFunc::setAvatarObject(back, user.wearAvatar.itemIds, AvatarCategoryEnum::Back, true, watcher.report());
    CommonFunc::setAvatarObject(front, user.wearAvatar.itemIds, AvatarCategoryEnum::Front, true, watcher.report());
}

void RankingVote::addCard(const View& column, int index, bool own, const CardButtons& buttons, int score, int limit,
                          bool couple) {
    // The reference is good for this call only, since the next card may move the vector's
    // contents. The callbacks below therefore bind the index and not the card.
    Card& card = cards_.emplace_back();
    card.listIdx = index;
    // For a couple this repeats the centre that setCoupleList() gives the frame; the two must
    // change together or the buttons drift away from the frame.
    const Vec2 centre{column.box().x + cardWidth_ / 2,
                      couple ? panel_.centre().y - kCoupleDrop * kCoupleHeight : panel_.centre().y};
    const bool mascot = lists_.isMascot();
    auto& vote = column.button("listVoteBtn", limit > 1 ? "button_419" : "button_405",
                               bind(couple ? &RankingVote::OnVoteCouple : &RankingVote::OnVote, index));
    vote.scaled(kButtonScale).sound("tap");
    // A couple's button sits almost on the frame's lower edge. A single card's hangs below the
    // plate, slightly left of the middle: for a card 200 wide it is 4 to the left, or 46 to the
    // right in a mascot contest, where the count moves in beside it.
    if (couple) {
        vote.atPoint({centre.x, centre.y - kCoupleHeight / 2.025f});
    } else {
        vote.atPoint({centre.x - 0.02f * kSingleWidth + (mascot ? 0.25f * kSingleWidth : 0),
                      centre.y - 0.5f * kSingleHeight - 0.35f * vote.height()});
    }
    const float step = 0.95f * vote.width();
    card.voteBtn = vote;
    // Placed on the same spot as the vote button, as is the no-entry picture; the card rules
    // decide which of them is seen.
    card.recoverBtn = column.button("listYellRecoverBtn", "button_407", bind(&RankingVote::OnYellRecover))
                          .scaled(kButtonScale)
                          .on(vote)
                          .sound("tap");
    if (lists_.seriousOffered()) {
        card.seriousBtn = column.button("listSeirousVoteBtn", "button_406", bind(&RankingVote::OnSeriousVote, index))
                              .scaled(kButtonScale)
                              .on(vote)
                              .moved(own ? 0.55f * step : step, 0)
                              .sound("tap");
    }
    if (!couple) card.noEntry = column.picture("listNoEntryBtn", "button_369").scaled(kButtonScale).on(vote);
    auto& plate = column.picture("listYellCountBG", "parts_189").scaled(kButtonScale);
    // The count is centred for the voters of a couple contest, who appear as single cards.
    // Otherwise it mirrors the serious button's shift: with a step of 100, the player's own card
    // has the count 55 to the left and the serious button 55 to the right, and another entrant's
    // has them 100 to either side of the vote button.
    const float plateLeft = !couple && voteFilterKind == Voter && lists_.isCoupleContest() ? 0
                            : own || (!couple && mascot)                                   ? 0.55f * step
                                                                                           : step;
    plate.atPoint({centre.x - plateLeft, couple ? centre.y - 0.5f * kCoupleHeight
                                                : centre.y - 0.515f * kSingleHeight - 0.35f * plate.height()});
    card.count = column.text("listYellCountNum", fmt::format("{}", shownScore(score)), 46)
                     .on(plate, 0.58f)
                     .fitted(0.6f * plate.width());
    card.heart = column.picture("listYellHeart", "parts_184").on(plate, 0.14f, 0.44f);
    card.jump = card.heart->node().add<Jump>();
    // The buttons are made first and then shown or hidden, so that setVoteRecoverActive() can swap
    // vote and recover later without a rebuild. The serious button and the no-entry picture are
    // not made for every card, hence the tests on their handles.
    vote.show(buttons.vote);
    card.recoverBtn->show(buttons.recover);
    if (card.seriousBtn) card.seriousBtn->show(buttons.serious);
    if (card.noEntry) card.noEntry->show(buttons.noEntry);
    plate.show(buttons.count);
    card.count->show(buttons.count);
    card.heart->show(buttons.count);
}

/// After a purchase or the last ticket: each card by the card rules, with the new ticket count.
void RankingVote::setVoteRecoverActive() {
    // Reads the ticket count from lists_, so that must be updated before this is called. The cards
    // stay in place and keep their loaded avatars; only the vote and recover buttons change.
    const CardContext context = cardContext();
    for (Card& card : cards_) {
        const bool own = isOwnCard(card.listIdx);
        const CardButtons buttons =
            lists_.listUnitKind == Couple
                ? coupleCardButtons(context, own)
                : singleCardButtons(context, lists_.users.at(static_cast<std::size_t>(card.listIdx)), own);
        card.voteBtn->show(buttons.vote);
        card.recoverBtn->show(buttons.recover);
    }
}

// Previews and the user card

void RankingVote::OnAvatarPreview(int userId) {
    // A drag that ends on a card also counts as a tap, so it is ignored while the strip is being
    // dragged.
    if (list_->isDraged() || lists_.isMascot()) return;
    playSE("tap");
    const auto user = std::ranges::find(lists_.users, userId, &ZazazoEntryUserInfo::userId);
    if (user == lists_.users.end()) return;
    // At most one single preview exists at a time; the old one goes before its handle is
    // overwritten.
    if (singlePreview_) singlePreview_->Destroy();
    singlePreview_ =
        node().spawn<AvatarPreview::PopupContestSingle>("AvaPopGUI", bind(&RankingVote::AvatarPopupCloseAction));
    scalingDisp_->SetPopupSelf(singlePreview_);
    scalingDisp_->SetIsMatching(false);
    UserStatus status;
    status.id = user->userId;
    status.sex = user->sex;
    status.name = user->name;
    singlePreview_->setInfo(status, user->wearAvatar);
    singlePreview_->setActiveState(true);
    // Zooming is switched on last, once the pop-up is registered, filled and active.
    scalingDisp_->ChangeScalingState(ScalingStateEnum::Zoomable);
}

// Shared by both previews. The matching flag is cleared too, because the couple preview sets it.
void RankingVote::AvatarPopupCloseAction() {
    scalingDisp_->ChangeScalingState(ScalingStateEnum::Disable);
    scalingDisp_->SetIsMatching(false);
}

void RankingVote::OnCoupleAvatarPreview(int coupleIdx) {
    if (list_->isDraged()) return;
    playSE("tap");
    const auto couple = std::ranges::find(lists_.couples, coupleIdx, &ZazazoEntryCoupleInfo::coupleIdx);
    if (couple == lists_.couples.end()) return;
    // The preview takes the last husband and the last other member listed, where the cards take the first.
    const ZazazoEntryUserInfo* husband = nullptr;
    const ZazazoEntryUserInfo* wife = nullptr;
    // Any part but Husband fills the wife's place, and the whole user list is searched, not just
    // the cards in the window.
    for (const ZazazoEntryUserInfo& user : lists_.users) {
        if (user.coupleIdx != coupleIdx) continue;
        (user.part == PartEnum::Husband ? husband : wife) = &user;
    }
    // A couple with only one member in the list opens nothing.
    if (!husband || !wife) return;
    if (couplePreview_) couplePreview_->Destroy();
    couplePreview_ =
        node().spawn<AvatarPreview::PopupContestCouple>("AvaPopGUI", bind(&RankingVote::AvatarPopupCloseAction));
    scalingDisp_->SetPopupSelf(couplePreview_);
    scalingDisp_->SetIsMatching(true);
    const auto status = [](const ZazazoEntryUserInfo& user) {
        UserStatus made;
        made.id = user.userId;
        made.sex = user.sex;
        made.name = user.name;
        return made;
    };
    couplePreview_->setInfo(status(*husband), husband->wearAvatar, status(*wife), wife->wearAvatar);
    couplePreview_->setActiveState(true);
    scalingDisp_->ChangeScalingState(ScalingStateEnum::Zoomable);
}

void RankingVote::OnContactPopUp(int userId) {
    if (list_->isDraged() || lists_.isMascot()) return;
    playSE("tap");
    const auto entrant = std::ranges::find(lists_.users, userId, &ZazazoEntryUserInfo::userId);
    if (entrant == lists_.users.end()) return;
    const auto known = std::ranges::find(baseFriendUserList, userId, &FriendUser::user_id);
    // A copy in either case, so the changes below do not reach the friend list.
    FriendUser user = known != baseFriendUserList.end() ? *known : FriendUser{};
    user.user_id = userId;
    if (known == baseFriendUserList.end()) user.couple_idx = -1;
    // The friend record's couple comes first and the entrant's only fills a blank. A friend with
    // couple 12 keeps 12 even if the entry says 30; someone not in the friend list gets 30; if
    // neither has one, it stays -1.
    if (user.couple_idx < 0 && entrant->coupleIdx >= 0) user.couple_idx = entrant->coupleIdx;
    selection().m_selectUserId = userId;
    // The selected user is stored before this, so it is set whichever way the card opens. Without
    // a pop-up the root opens the card itself, and the button texts and action below do not apply.
    if (!root_.friendUserPopup) return root_.openCard(user);
    root_.friendUserPopup->showContact(user, UserCard::State::Friend,
                                       {T::_("RankingVote#1752"), T::_("RankingVote#1755"), [] {
                                            // Set before the scene change, so that the ranking
                                            // scene starts with the friend list selected. The
                                            // callback captures nothing and so does not depend on
                                            // this page still being there.
                                            selection().m_friendKind = FriendKind::FriendList;
                                            CommonFunc::changeScene("Ranking");
                                        }});
}

} // namespace grelo
