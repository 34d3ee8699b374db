/*
 * Builds the friend list of the lessons from sample data, with its controls under curtains until a
 * lesson arms one. The entry methods point `userList` at `ownRows_`, which `SetInitData` refills
 * from the player's status, or at a vector that the lesson owns, and then run `setList` and
 * `setActiveBtns`. `setList` empties the scroller and has `buildRow` draw the records up to a
 * fixed limit. The arming methods pass one control and its callback to the `Arming` object of
 * `parentBase`. A row must be armed after the last `setList`, since each rebuild replaces the row
 * objects.
 */
#include "game/tutorial/screens/tuto_friend_list.h"

#include <fmt/format.h>

#include "engine/base/fault.h"
#include "game/core/dates.h"
#include "game/core/define_names.h"
#include "game/core/server_clock.h"
#include "game/core/text.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/tutorial/driver/arming.h"
#include "game/tutorial/driver/tutorial_base.h"
#include "game/tutorial/screens/sample_users.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/loading.h"

namespace grelo {
namespace {

constexpr float rowHeight = 100;
constexpr Vec2 listCentre{0.5f, 0.433f};
constexpr Vec2 listSize{0.92182f, 0.66925f};
constexpr float beltY = 0.81f;
constexpr std::size_t mostRows = 6;

// A sample friend has no birthday of its own.
constexpr const char* daummy_birthday[mostRows] = {"2019-04-23 12:49:40", "2019-06-13 12:49:40", "2019-08-09 12:49:40",
                                                   "2019-04-23 12:49:40", "2019-06-13 12:49:40", "2019-08-09 12:49:40"};

// The player's record is known by its id and not by its position, so it need not be the first in a
// lesson's vector.
bool isOwn(const FriendUser& user) {
    return user.user_id == AppFunc::player().id;
}

// Joins the captions of the switched-on categories with a separator, then puts the sort key's
// caption straight after them. With flags on, off, on and key 2 the result is `byKind[0]`,
// separator, `byKind[2]`, `byKey[2]`.
std::string sortCaption() {
    static const char* const byKind[] = {"TutoFriendList#119", "TutoFriendList#120", "TutoFriendList#121",
                                         "TutoFriendList#122"};
    static const char* const byKey[] = {"TutoFriendList#127", "TutoFriendList#128", "TutoFriendList#129",
                                        "TutoFriendList#130", "TutoFriendList#131"};
    const AppGameData& game = AppFunc::getGameData();
    std::string caption;
    // Both bounds are needed: a longer flag list must not run past the captions, and a shorter one
    // must not be read past its end.
    for (std::size_t i = 0; i < game.m_friendSortCateAKind.size() && i < std::size(byKind); ++i) {
        if (!game.m_friendSortCateAKind[i]) continue;
        if (!caption.empty()) caption += T::_("TutoFriendList#867");
        caption += T::_(byKind[i]);
    }
    // A key outside the table adds nothing, and the caption then ends with the categories.
    const int key = game.m_friendSortCateBKind;
    if (key >= 0 && key < std::ssize(byKey)) caption += T::_(byKey[key], AppDefine::FRIENDSHIP_NAME());
    return caption;
}

} // namespace

TutoFriendList::TutoFriendList(TutorialBase& base) : parentBase(base) {
    grid_ = {.rowHeight = rowHeight, .columns = columnCnt};
    style.hidesMenu = true;
}

// Each button is placed against one made before it, so the order of creation matters. The upper
// buttons start hidden and appear through `setActiveBtns` or the methods for proposals and
// divorce.
void TutoFriendList::InitView(const View& view) {
    const Rect listArea = view.part(listCentre, listSize);
    view.frame("parentScrollBG", "friend_list_band", view.part(listCentre, listSize + Vec2(0.012f, 0.02f)));
    list_ = view.add<Scroller>("List",
                               ScrollerStyle{.area = listArea, .markSlack = 0.3f * rowHeight, .barOnCorners = true});

    // The friend list's buttons, where the friend list has them; only an armed one acts.
    backBtn_ = view.button("backBtn", "button_096").at(1, 1, Anchor::UpperRight).moved(-4, -4).hidden();
    bbsThreadBtn = view.button("bbsThreadBtn", "button_cmd_009").leftOf(*backBtn_, 8).hidden();
    selfBbsThreadBtn = view.button("selfBbsThreadBtn", "button_cmd_017").leftOf(*bbsThreadBtn, 8).hidden();
    confirmBtn_ = view.button("confirmBtn", "button_friend_requests").leftOf(*selfBbsThreadBtn, 8).hidden();
    livingChatBtn = view.button("livingChatBtn", "button_friend_chat").leftOf(*confirmBtn_, 8).hidden();
    // The offset equals standing 8 to the left of the chat button. That room stays empty when
    // `setActiveBtns` hides the chat button.
    searchBtn_ = view.button("searchBtn", "button_262").leftOf(*confirmBtn_, 8 + livingChatBtn->width() + 8).hidden();
    proposeBtn_ = view.button("proposeBtn", "button_friend_propose").leftOf(*searchBtn_, 8).hidden();
    // Lies on the very place of the proposals button, so only one of the two may be visible at a
    // time.
    divorceApplyBtn = view.button("divorceApplyBtn", "button_298").on(*proposeBtn_).hidden();
    confirmIcon = view.picture("confirmIcon", "icon_015").on(*confirmBtn_, 0.9f, 0.9f).hidden();
    proposeIcon = view.picture("proposeIcon", "icon_015").on(*proposeBtn_, 0.9f, 0.9f).hidden();

    view.picture("listBelt", "friend_list_belt").at(0.5f, 0.8145f);
    sortBtn = view.button("sortBtn", "button_friend_sort").at(0.16f, beltY);
    sortText =
        view.text("sortText", "", 42).on(*sortBtn, 0.05f, 0.5f, Anchor::MiddleLeft).fitted(0.72f * sortBtn->width());
    boardSortBtn = view.button("boardSortBtn", "button_board_sort").at(0.36f, beltY).scaled(0.9f);
    // The title keeps the right end of its ribbon free for the count.
    auto& title = view.picture("listTitle", "parts_129_0").at(0.5f, 0.815f);
    userNumText =
        view.text("userNumText", "", 46)
            .atPoint(title.bounds().centre() + Vec2(0.1f * title.width(), -0.05f * title.height()), Anchor::MiddleLeft);
    maxaddBtn = view.button("maxaddBtn", "button_402").hidden();
    auto& pageNumFrame = view.picture("pageNumFrame", "parts_127_0").at(0.8545f, beltY).scaled(0.7f, 0.8f);
    pageNumText = view.text("pageNumText", "", 48).on(pageNumFrame, 0.5f, 0.48f);
    explainListText = view.text("explainListText", "", 56).atPoint(listArea.centre() - Vec2(0, 0.14f * view.height()));
    // The boards' buttons, the slots' and the board order are as dead as the rest, and look it.
    for (GUI3DTextureBase* button : {&*backBtn_, &*bbsThreadBtn, &*selfBbsThreadBtn, &*confirmBtn_, &*proposeBtn_,
                                     &*maxaddBtn, &*searchBtn_, &*sortBtn, &*boardSortBtn}) {
        parentBase.arming().curtain(*button);
    }
}

// The bounds are those of the rows built, not of `userList`: a record past the row limit has no
// row and gives null.
GUI3DTextureBase* TutoFriendList::row(int index) const {
    return index >= 0 && index < std::ssize(listBase) ? listBase[index].get() : nullptr;
}

// Leaves `ownRows_` with the player's record alone, which drops friends added by an earlier entry.
// It also ends the use of a vector given to `showFriends`.
void TutoFriendList::SetInitData() {
    const UserStatus& me = AppFunc::player();
    FriendUser own;
    own.user_id = me.id;
    own.name = me.name;
    own.level = me.level;
    own.klevel = me.marriyLevel;
    own.sex = me.sex;
    own.couple_idx = me.coupleIdx;
    own.proposal_cnt = me.proposeNum;
    own.avatar = AppFunc::getUserData().m_wearAvatar;
    own.birthDttm = me.birthDttm;
    own.birthPublic = me.birthPublic;
    own.comment = AppDefine::DEFAULT_BBSALLTATION();
    // `buildRow` shows this state for the player's row even when `couple_idx` names a couple.
    own.kstate = MarriageStatus::Friend;
    ownRows_.assign(1, std::move(own));
    userList = &ownRows_;
}

void TutoFriendList::setTutoFriendEntry000() {
    SetInitData();
    setList();
    setActiveBtns();
}

// The found users follow the player's record, so the first of them is row 1. Three found users
// make four records, and the friend count reads 3.
void TutoFriendList::setTutoFriendEntry190(const std::vector<SimpleUserData>& found) {
    SetInitData();
    for (const SimpleUserData& user : found) {
        FriendUser row;
        row.simpleUserCopy(user);
        row.kstate = MarriageStatus::Friend;
        row.presentStatus = 1;
        ownRows_.push_back(std::move(row));
    }
    setList();
    setActiveBtns();
}

// Keeps the address and copies nothing. No record of the player is put in front here, so `rows`
// has to contain it: `setList` takes one off the size for the friend count.
void TutoFriendList::showFriends(std::vector<FriendUser>& rows) {
    userList = &rows;
    setList();
    setActiveBtns();
}

// Uses the handles without the check that `setList` has, so the view must be built before an entry
// method is called.
void TutoFriendList::setActiveBtns() {
    for (auto* button : {&backBtn_, &bbsThreadBtn, &selfBbsThreadBtn, &confirmBtn_, &maxaddBtn, &searchBtn_}) {
        (*button)->show();
    }
    livingChatBtn->hide();
}

void TutoFriendList::setList() {
    // Until `InitView` has made the scroller there is nothing to fill.
    if (!list_) return;
    const std::vector<FriendUser>& rows = *userList;
    list_->clear();
    // The old handles go with the old rows, so that index i in `listBase` again belongs to record
    // i.
    listBase.clear();
    pageNumText->ChangeText(rows.size() > 1 ? "1 / 1" : "0 / 0");
    sortText->ChangeText(sortCaption());
    // The player is not counted as a friend. The signed size and the lower limit turn an empty
    // vector into 0 instead of -1.
    userNumText->ChangeText(T::_("TutoFriendList#881", std::max<int>(0, std::ssize(rows) - 1)));
    // Measured after the text has changed, because the button beside it moves with the width of
    // the number.
    const Rect count = userNumText->bounds();
    maxaddBtn->atPoint({count.xMax() + 0.7f * maxaddBtn->width(), count.centre().y});
    for (int i = 0; i < std::ssize(rows) && i < std::ssize(daummy_birthday); ++i) buildRow(i);
    explainListText->ChangeText(rows.size() == 1 ? T::_("TutoFriendList#1188", AppDefine::FRIENDSHIP_NAME()) : "");
    CommonFunc::loadScreenIndicator(false);
}

// Appends its handle to `listBase`, so the calls must come in rising order from 0 for `row` to
// find the right one.
void TutoFriendList::buildRow(int index) {
    const FriendUser& u = userList->at(index);
    const bool own = isOwn(u);
    // Rows take no tap of their own; a lesson arms one.
    const ListRow row = grid_.add(*list_, index, own ? "friend_row_own" : "friend_row", {}, ListRow::Layout::Newer);
    listBase.emplace_back(row.base());
    row.name(u.name);
    row.userLevel(u.level, u.klevel);
    row.farmLevel(u.level);
    row.marriageLevel(u.klevel);
    if (!own) row.friendship(u.friendship);
    // The time of the server's request stands in for the player's own last login.
    row.loginLamp(own ? serverClock().m_serverRequestDttm() : u.last_login_dttm);
    row.comment(u.comment, u.commentColor, !own);
    if (own || u.couple_idx == -1) {
        row.marriageStatus(u.kstate);
    } else {
        // A missing start date counts as 0 days. One is added below, so the first day reads as 1
        // and a couple of three full days as 4.
        const int days = u.couple_st_dttm.empty()
                             ? 0
                             : (CommonFunc::getServerRequestTime() - CommonFunc::setDateTime(u.couple_st_dttm)).days();
        row.marriedDays(T::_("TutoFriendList#1002", days + 1));
    }
    row.goods(u.goodNum);
    if (own) {
        row.face(u.user_id, u.avatar.hash, u.sex);
        row.myIcon();
    } else {
        row.presentIcon(u.presentStatus != 0, {});
        row.portrait(samplePortrait(u.sex, u.name, "TutoFriendList#1041", "TutoFriendList#1047"), u.sex);
    }
    // The player's own record holds the whole date, public or not; only a month and day needs a year before it.
    const std::string birthday = own && !u.birthDttm.empty()
                                     ? (u.birthDttm.size() <= 5 ? "1988-" + u.birthDttm : u.birthDttm)
                                     : std::string(daummy_birthday[index]);
    // A stored "05-17" has five characters and arrives here as "1988-05-17", while a friend in row
    // 1 gets "2019-06-13". Only month and day are shown, so the year has no effect; the third
    // argument is true when the server's month is the birthday's.
    try {
        const DateParts date = CommonFunc::splitDateTime(birthday);
        row.birthday(date.month, date.day, CommonFunc::getServerRequestTime().month() == date.month,
                     "TutoFriendList#1132", "TutoFriendList#1139");
    } catch (const Fault&) {
        // A birthday that cannot be read is left out rather than costing the row.
    }
    if (!own) row.friendDays(T::_("TutoFriendList#1151"));
    // Only a record without a couple shows its proposals, and 1200 of them read as 999.
    if (u.proposal_cnt > 0 && u.couple_idx == -1) row.proposals(std::min(u.proposal_cnt, 999));
}

void TutoFriendList::setTutoFriendEntry005(Action onTap) {
    parentBase.arming().arm(*searchBtn_, CursorPlace::Standard, std::move(onTap));
}

// The badge goes before `onTap` runs, so the lesson's next step already finds the list without it.
void TutoFriendList::setTutoFriendEntry120(Action onTap) {
    confirmIcon->show();
    parentBase.arming().arm(*confirmBtn_, CursorPlace::Standard, bindTo(*this, [this, onTap = std::move(onTap)] {
        confirmIcon->hide();
        onTap();
    }));
}

void TutoFriendList::armBack(Action onTap) {
    parentBase.arming().arm(*backBtn_, CursorPlace::Mirrored, std::move(onTap));
}

// With no row at that index nothing is armed and `onTap` is dropped.
void TutoFriendList::armRow(int index, Action onTap) {
    if (GUI3DTextureBase* base = row(index)) parentBase.arming().arm(*base, CursorPlace::Standard, std::move(onTap));
}

// Without `onTap` the button is visible but keeps the curtain that `InitView` laid on it.
void TutoFriendList::showProposals(Action onTap) {
    proposeBtn_->show();
    proposeIcon->show();
    if (onTap) parentBase.arming().arm(*proposeBtn_, CursorPlace::Standard, std::move(onTap));
}

void TutoFriendList::showDivorceRequest() {
    proposeBtn_->hide();
    proposeIcon->hide();
    divorceApplyBtn->show();
}

} // namespace grelo
