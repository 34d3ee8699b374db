/*
 * Turns user records into rows and runs what user list pages share: the scroller, the page
 * buttons, the checks and the bulk buttons. A page calls `buildList` first and then `setRows` for
 * each set of rows; `buildRow` draws one row and binds its taps to the page's handlers with the
 * row's index. `rows_`, `checks_` and `boxes_` go by that same index and are therefore replaced
 * together. Checks change through `setChecked`, after which `followChecks` has to run to update
 * the buttons.
 */
#include "game/friends/search/user_rows.h"

#include "engine/io/strings.h"
#include "game/core/define_names.h"
#include "game/core/lamp.h"
#include "game/core/text.h"
#include "game/data/app_func.h"
#include "game/data/app_user_data.h"
#include "game/data/master/item_texts.h"
#include "game/friends/list/list_ui.h"
#include "game/ui/kit/scroller.h"

namespace grelo {
namespace {

constexpr float kRowHeight = 120;

// True for the player's own row, for the partner's id, and for an equal couple index. The index
// counts only when the player's is not negative, so two users without a couple do not match.
bool isPartner(const UserRow& row) {
    const UserStatus& me = AppFunc::getUserData().m_user;
    return row.userId == me.id || row.userId == me.partnerUserId ||
           (me.coupleIdx >= 0 && row.coupleIdx == me.coupleIdx);
}

} // namespace

// Fields not named here, such as `portrait`, `note` and `proposals`, keep their defaults.
// `friendMax` is the sum of both parts of the limit.
UserRow UserRow::of(const SimpleUserData& user) {
    return {.userId = user.userId,
            .name = user.name,
            .level = user.level,
            .klevel = user.marriageLevel,
            .sex = user.sex,
            .avatarHash = user.wearAvatar.hash,
            .lastLogin = user.last_login_dttm,
            .comment = user.comment,
            .commentColor = user.commentColor,
            .coupleIdx = user.coupleIdx,
            .kstate = user.kstate,
            .friendNum = user.friendStatus.friend_num,
            .friendMax = user.friendStatus.friend_pow + user.friendStatus.friend_cap,
            .fstate = user.fstate};
}

void UserListPage::buildList(const View& view, const char* emptyKey, int emptySize, int pageSize) {
    // Kept for `setRows`, which shows this text when there are no rows.
    emptyKey_ = emptyKey;
    const Rect area = view.part({0.5f, 0.433f}, {0.75182f, 0.66925f});
    // A mark shows once 0.3 of a row lies beyond the band; a press that wandered is a tap again within a tenth of the
    // screen's height.
    list_ = view.add<Scroller>("List", ScrollerStyle{.area = area,
                                                     .background = "parts_009_0",
                                                     .markSlack = 0.3f * kRowHeight,
                                                     .tapReach = 0.1f * view.height(),
                                                     .barOnCorners = true});
    explainListText_ = view.text("explainListText", "", emptySize).atPoint(area.centre());
    // Both page buttons start hidden until `showPageButtons` is called. They pass -1 and 1 as the
    // direction.
    leftBtn_ = view.button("leftBtn", "button_259", bind(&UserListPage::OnPageBtn, -1))
                   .at(0.076f, 0.46f)
                   .sound("tap")
                   .hidden();
    rightBtn_ = view.button("rightBtn", "button_260", bind(&UserListPage::OnPageBtn, 1))
                    .at(0.924f, 0.46f)
                    .sound("tap")
                    .hidden();
    auto& frame = view.picture("pageNumFrame", "parts_127_0").at(0.9225f, 0.81f);
    pageNumText_ = view.text("pageNumText", "", pageSize).on(frame, 0.5f, 0.48f).verbatim();
}

// `page` counts from 0: page 0 of 3 reads "1 / 3". Without pages the text is "0 / 0", or "1 / 0"
// with `fromOne`.
void UserListPage::setPageText(int page, int pages, bool fromOne) {
    pageNumText_->ChangeText(fmt::format("{} / {}", pages < 1 && !fromOne ? 0 : page + 1, pages));
}

void UserListPage::showPageButtons(bool shown) {
    leftBtn_->show(shown);
    rightBtn_->show(shown);
}

void UserListPage::setRows(std::vector<UserRow> rows, bool checkable) {
    rows_ = std::move(rows);
    list_->clear();
    // A list that is not checkable has no checks at all, so `checkedIds` returns nothing and
    // `setChecked` stops before it reaches `boxes_`.
    checks_.assign(checkable ? rows_.size() : 0, false);
    boxes_.clear();
    bases_.clear();
    // `rows_` must be in place by now, because `buildRow` reads from it. Building in order keeps
    // each box at the index of its row.
    for (std::size_t i = 0; i < rows_.size(); ++i) buildRow(int(i), checkable);
    explainListText_->ChangeText(rows_.empty() ? T::_(emptyKey_) : "");
    // All checks are new and off, so the bulk buttons return to their unchecked state.
    followChecks();
}

void UserListPage::buildRow(int index, bool checkable) {
    const UserRow& row = rows_[index];
    const ListGrid grid{.rowHeight = kRowHeight};
    const ListRow cell = grid.add(*list_, index, "parts_130", bind(&UserListPage::tapRow, index));
    cell.base().sound("tap");
    bases_.emplace_back(cell.base());
    // A given portrait takes the place of the face made from the avatar.
    if (row.portrait.empty()) {
        cell.face(row.userId, row.avatarHash, row.sex);
    } else {
        cell.portrait(row.portrait, row.sex);
    }
    cell.name(row.name);
    cell.farmLevel(row.level);
    cell.marriageLevel(row.klevel);
    cell.loginLamp(row.lastLogin);
    if (row.hasComment) cell.comment(row.comment, row.commentColor);
    // A note takes the place of the marriage status, so a row shows one or the other.
    if (row.note.empty()) {
        cell.marriageStatus(row.kstate);
    } else {
        cell.divorceCountdown(row.note);
    }
    // A negative number means that the value is absent and its part is not drawn; 0 is drawn.
    // Proposals appear only above 0 and only for a user without a couple.
    if (row.friendNum >= 0) cell.friendNumAndMax(row.friendNum, row.friendMax);
    if (row.friendship >= 0) cell.friendship(row.friendship);
    if (row.coupleIdx >= 0) cell.marriedIcon(isPartner(row));
    if (row.proposals > 0 && row.coupleIdx < 0) cell.proposals(row.proposals);
    // Clear of the time plate in a cell of this width.
    if (!row.outcomeIcon.empty()) cell.requestResult(row.outcomeIcon).moved(24, 0);
    cell.fountainIcon(int(row.fstate), false, bind(&UserListPage::OnListFountainIcon, index), {0.275f, 0.625f});
    if (checkable) boxes_.push_back(cell.checkBox(false, bind(&UserListPage::OnListTapCheckBox, index)));
}

void UserListPage::tapRow(int index) {
    OnListTapUser(index);
}

// Returns the ids in row order.
std::vector<int> UserListPage::checkedIds() const {
    std::vector<int> ids;
    for (std::size_t i = 0; i < checks_.size(); ++i) {
        if (checks_[i]) ids.push_back(rows_[i].userId);
    }
    return ids;
}

bool UserListPage::anyChecked() const {
    return std::ranges::find(checks_, true) != checks_.end();
}

// Returns whether the box changed. An index out of range or a box already in that state gives
// false and touches nothing.
bool UserListPage::setChecked(int row, bool checked) {
    if (row < 0 || row >= std::ssize(checks_) || checks_[row] == checked) return false;
    checks_[row] = checked;
    boxes_[row]->ChangeTexture(checked ? 1 : 0);
    return true;
}

void UserListPage::checkAll(bool checked, int most) {
    // Rows from `most` on are cleared, even if they were checked: of 5 rows with `most` 3, rows 0
    // to 2 end checked and 3 and 4 unchecked.
    for (int i = 0; i < std::ssize(checks_); ++i) setChecked(i, checked && i < most);
}

void UserListPage::followChecks() {
    // `setRows` calls this on every page, including those without bulk buttons. A page that sets
    // `multipleBtn_` must also have set both bulk buttons.
    if (!multipleBtn_) return;
    const bool any = anyChecked();
    multipleBtn_->setAction(onMultiple_);
    multipleBtn_->setEnabled(any);
    bulkSelectBtn_->show(!any);
    bulkCancelBtn_->show(any);
}

// Without a neighbour the button goes to the upper right corner, otherwise to the left of the
// neighbour. The returned reference serves as the neighbour of the next button.
GUI3DTextureBase& headerButton(const View& view, std::string name, std::string_view picture, Action action,
                               const GUI3DTextureBase* rightNeighbour) {
    auto& button = view.button(std::move(name), picture, std::move(action)).sound("tap");
    if (rightNeighbour) return button.leftOf(*rightNeighbour);
    return button.at(1, 1, Anchor::UpperRight);
}

} // namespace grelo
