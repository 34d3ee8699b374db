#include "game/friends/requests/friend_apply_reply.h"

#include "game/core/text.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/friends/friend_base.h"
#include "game/friends/requests/friend_apply_request.h"
#include "game/friends/search/fountain_icon_popup.h"
#include "game/net/command.h"
#include "game/ui/messages.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

void backToFriendList() {
    AppFunc::getGameData().m_friendKind = FriendKind::FriendList;
    goTo("Friend")();
}

/// Free slots on the player's own friend list.
int freeSlots() {
    const FriendStatus& own = AppFunc::getUserData().m_friendStatus;
    return own.friend_pow + own.friend_cap - own.friend_num;
}

} // namespace

bool FriendApplyReply::isReceived() const {
    return AppFunc::getGameData().m_friendApplyKind == FriendApplyKind::Reply;
}

void FriendApplyReply::openPage() {
    open();
    page = 0;
    fetch();
}

void FriendApplyReply::fetch() {
    command("friend.request_list", {{"type", AppFunc::getGameData().m_friendApplyKind}, {"p", page}})
        .otherwise(T::_("FriendApplyReply#1444"))
        .afterRefusal(bind(&backToFriendList))
        .send(bind(&FriendApplyReply::getRequestFreeUser));
}

void FriendApplyReply::InitView(const View& view) {
    AppFunc::getGameData().m_naviKind = NaviKind::FriendReply;
    auto& back =
        headerButton(view, "backBtn", "button_295", bind(&FriendApplyReply::leave, FriendKind::FriendList), nullptr);
    headerButton(view, "searchBtn", "button_262", bind(&FriendApplyReply::leave, FriendKind::Search), &back);
    tabs_[0] = view.faces("requestBtn", {"tab_065_0", "tab_065_1"})
                   .at(0.3118f, 0.815f)
                   .onTap(bind(&FriendApplyReply::OnTab, 0));
    tabs_[1] =
        view.faces("applyBtn", {"tab_066_0", "tab_066_1"}).rightOf(*tabs_[0]).onTap(bind(&FriendApplyReply::OnTab, 1));
    countText_ = view.text("countText", "", 40).at(0.73f, 0.815f).outlined(Palette::outline).colored(Palette::white);
    buildList(view, isReceived() ? "FriendApplyReply#859" : "FriendApplyReply#865", 56);
    bulkSelectBtn_ = view.button("bulkSelectBtn", "btn_bulkselect", bind(&FriendApplyReply::OnBulkSelect))
                         .on(*rightBtn_, 0.5f, 0)
                         .scaled(0.75f);
    bulkSelectBtn_->moved(0, -1.15f * bulkSelectBtn_->height());
    bulkCancelBtn_ = view.button("bulkCancelBtn", "btn_bulkcancel", bind(&FriendApplyReply::OnBulkCancel))
                         .on(*bulkSelectBtn_)
                         .scaled(0.75f)

                         .hidden();
    multipleBtn_ = view.button("multipleApprovalBtn", "btn_approval").on(*bulkSelectBtn_).scaled(0.75f);
    multipleBtn_->moved(0, -1.15f * multipleBtn_->height());
    onMultiple_ = bind(&FriendApplyReply::OnMultiApproval);
    setPageText(0, 0);
}

void FriendApplyReply::getRequestFreeUser(const Json& reply) {
    if (reply["status"]) {
        setFriendStatus(friendStatus, reply["status"]);
        AppFunc::getUserData().m_friendStatus = friendStatus;
    }
    userList.clear();
    if (reply["request_users"]) setSimpleUserData(userList, reply["request_users"]);
    total_pages = reply["total_pages"].asInt(total_pages);
    page = reply["page"].asInt(page);
    const bool received = isReceived();
    showPageButtons(total_pages >= 2);
    setPageText(page, total_pages);
    tabs_[0]->ChangeTexture(received ? 0 : 1);
    tabs_[1]->ChangeTexture(received ? 1 : 0);
    countText_->ChangeText(received ? T::_("FriendApplyReply#626", friendStatus.recv_friend_request)
                                    : T::_("FriendApplyReply#633", friendStatus.send_friend_request));
    emptyKey_ = received ? "FriendApplyReply#859" : "FriendApplyReply#865";
    std::vector<UserRow> rows;
    for (const SimpleUserData& user : userList) rows.push_back(UserRow::of(user));
    setRows(std::move(rows), received);
    if (!received) {
        bulkSelectBtn_->hide();
        bulkCancelBtn_->hide();
        multipleBtn_->hide();
    } else {
        multipleBtn_->show();
    }
}

void FriendApplyReply::OnTab(int tab) {
    const FriendApplyKind kind = tab == 0 ? FriendApplyKind::Reply : FriendApplyKind::Apply;
    if (AppFunc::getGameData().m_friendApplyKind == kind) return;
    playSE("tap");
    AppFunc::getGameData().m_friendApplyKind = kind;
    page = 0;
    fetch();
}

void FriendApplyReply::OnPageBtn(int direction) {
    if (total_pages < 1) return;
    page = (page + direction + total_pages) % total_pages;
    fetch();
}

void FriendApplyReply::OnListTapUser(int row) {
    FriendUser card;
    card.simpleUserCopy(userList.at(std::size_t(row)));
    parentBase.openContact(card, FriendBase::CardMode::FriendApply, "FriendApplyReply#1511", "FriendApplyReply#1514");
}

void FriendApplyReply::OnListTapCheckBox(int row) {
    const bool checking = !isChecked(row);
    if (checking && std::ssize(checkedIds()) >= freeSlots()) {
        refuse(T::_("FriendCheckBox#90"));
    } else {
        setChecked(row, checking);
    }
    followChecks();
}

void FriendApplyReply::OnListFountainIcon(int row) {
    const SimpleUserData& user = userList.at(std::size_t(row));
    parentBase.fountainIconPopup().openFor(
        user.userId, user.fountainObjectID,
        isReceived() ? FountainIconPopup::Action::ReplyRequest : FountainIconPopup::Action::VisitFarm);
}

void FriendApplyReply::OnBulkSelect() {
    if (rows_.empty()) return;
    playSE("tap");
    const int free = freeSlots();
    if (free < 1) return refuse(T::_("FriendCheckBox#221"));
    const int count = std::min<int>(free, int(rows_.size()));
    if (std::ssize(rows_) >= free) showMessage(T::_("FriendCheckBox#214", count));
    checkAll(true, count);
    followChecks();
}

void FriendApplyReply::OnBulkCancel() {
    playSE("tap");
    checkAll(false);
    followChecks();
}

void FriendApplyReply::OnMultiApproval() {
    playSE("tap");
    FriendApplyRequest& answer = parentBase.friendApplyRequest();
    answer.SetInfo(checkedIds());
    answer.open();
}

void FriendApplyReply::leave(FriendKind kind) {
    AppFunc::getGameData().m_friendApplyKind = FriendApplyKind::Reply;
    parentBase.showPage(kind);
}

} // namespace grelo
