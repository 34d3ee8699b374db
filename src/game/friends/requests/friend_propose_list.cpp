#include "game/friends/requests/friend_propose_list.h"

#include "game/contests/yells/ranking_yell_manager.h"
#include "game/core/dates.h"
#include "game/core/text.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/data/records/friends.h"
#include "game/friends/friend_base.h"
#include "game/net/command.h"
#include "game/ui/messages.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

enum ProposalState { kDeclined = 3, kExpired = 4 };

void backToFriendList() {
    AppFunc::getGameData().m_friendKind = FriendKind::FriendList;
    goTo("Friend")();
}

bool isAnswered(const FriendUser& user) {
    return user.send_proposal_status == kDeclined || user.send_proposal_status == kExpired;
}

} // namespace

bool FriendProposeList::isReceived() const {
    return AppFunc::getGameData().m_friendPropKind == FriendPropKind::Request;
}

void FriendProposeList::openPage() {
    open();
    page = 0;
    fetch();
}

void FriendProposeList::fetch() {
    command("friend.proposal_list", {{"p", page}})
        .otherwise(T::_("FriendProposeList#1371"))
        .afterRefusal(bind(&backToFriendList))
        .send(bind(&FriendProposeList::getRequestProposeList));
}

void FriendProposeList::InitView(const View& view) {
    AppFunc::getGameData().m_naviKind = NaviKind::FriendPropose;
    headerButton(view, "backBtn", "button_295", bind([this] {
                     AppFunc::getGameData().m_friendPropKind = FriendPropKind::Request;
                     parentBase.showPage(FriendKind::FriendList);
                 }),
                 nullptr);
    tabs_[0] = view.faces("requestTab", {"tab_067_0", "tab_067_1"})
                   .at(0.3118f, 0.815f)
                   .onTap(bind(&FriendProposeList::OnTab, 0));
    tabs_[1] =
        view.faces("applyTab", {"tab_068_0", "tab_068_1"}).rightOf(*tabs_[0]).onTap(bind(&FriendProposeList::OnTab, 1));
    countText_ = view.text("countText", "", 40).at(0.73f, 0.815f).outlined(Palette::outline).colored(Palette::white);
    buildList(view, "FriendProposeList#868");
    // A rim round the band, a little wider than it; its paper is clear, so the rows show through.
    const Rect band = view.part({0.5f, 0.433f}, {0.75182f, 0.66925f});
    view.frame("listFrame", "parts_136_2", Rect::around(view.at(0.5f, 0.438f), band.size() + Vec2(12, 12)));
    setPageText(0, 0);
}

void FriendProposeList::getRequestProposeList(const Json& reply) {
    total_pages = reply["total_pages"].asInt(total_pages);
    page = reply["page"].asInt(page);
    userList.clear();
    const bool received = isReceived();
    if (received) {
        if (reply["recv"].isArray()) setFriendUsers(userList, reply["recv"]);
        showPageButtons(total_pages >= 2);
    } else {
        if (reply["send"].isObject()) setFriendUser(userList.emplace_back(), reply["send"]);
        showPageButtons(false);
        total_pages = int(userList.size());
    }
    if (reply["status"]) {
        setFriendStatus(friendStatus, reply["status"]);
        UserStatus& own = AppFunc::getUserData().m_user;
        own.coupleIdx = friendStatus.couple_idx;
        own.divorceDttm = friendStatus.divorce_dttm;
        own.divorceUserId = friendStatus.divorce_user_id;
        own.divorceNum = friendStatus.divorce_num;
    }
    setPageText(page, total_pages);
    tabs_[0]->ChangeTexture(received ? 0 : 1);
    tabs_[1]->ChangeTexture(received ? 1 : 0);
    countText_->ChangeText(received ? T::_("FriendProposeList#573", friendStatus.recv_proposal)
                                    : T::_("FriendProposeList#585", friendStatus.send_proposal));
    countText_->show(received || friendStatus.send_proposal >= 1);
    emptyKey_ = received ? "FriendProposeList#868" : "FriendProposeList#874";
    std::vector<UserRow> rows;
    for (const FriendUser& user : userList) {
        rows.push_back(
            {.userId = user.user_id,
             .name = user.name,
             .level = user.level,
             .klevel = user.klevel,
             .sex = user.sex,
             .avatarHash = user.avatar.hash,
             .lastLogin = user.last_login_dttm,
             .coupleIdx = user.couple_idx,
             .note = CommonFunc::getRequestTime(received ? user.recv_proposal_expiry : user.send_proposal_expiry),
             .proposals = user.proposal_cnt,
             .outcomeIcon = received || !isAnswered(user)
                                ? ""
                                : (user.send_proposal_status == kDeclined ? "icon_031" : "icon_032"),
             .friendship = user.friendship,
             .hasComment = false});
    }
    setRows(std::move(rows), false);
}

void FriendProposeList::OnTab(int tab) {
    const FriendPropKind kind = tab == 0 ? FriendPropKind::Request : FriendPropKind::Apply;
    playSE("tap");
    if (AppFunc::getGameData().m_friendPropKind == kind) return;
    AppFunc::getGameData().m_friendPropKind = kind;
    fetch();
}

void FriendProposeList::OnPageBtn(int direction) {
    if (total_pages < 1) return;
    page = (page + direction + total_pages) % total_pages;
    fetch();
}

void FriendProposeList::OnListTapUser(int row) {
    const FriendUser user = userList.at(std::size_t(row)).clone();
    if (!isReceived() && isAnswered(user)) {
        // As for any row the contact comes first; only its reply closes the answered proposal.
        command("user.get_contact", {{"tuid", user.user_id}})
            .refusal(1, T::_("FriendProposeList#1494"))
            .otherwise(T::_("FriendProposeList#1497"))
            .afterRefusal(bind(&backToFriendList))
            .send(bind(&FriendProposeList::closeAnswered, user.clone()));
        return;
    }
    parentBase.openContact(user, FriendBase::CardMode::Friend, "FriendProposeList#1494", "FriendProposeList#1497");
}

void FriendProposeList::closeAnswered(FriendUser user, const Json& reply) {
    if (const Json block = reply["user"]) setContactUser(user, block);
    RankingYellManager::instance().readContest(reply);
    prop_code = user.send_proposal_status == kDeclined ? 0 : 1;
    command("friend.close_proposal", {{"tuid", user.user_id}})
        .refusal(1, T::_("FriendProposeList#1419"))
        .refusal(2, T::_("FriendProposeList#1422"))
        .otherwise(T::_("FriendProposeList#1426"))
        .afterRefusal(bind(&FriendProposeList::fetch))
        .send(bind(&FriendProposeList::getRequestPropClose));
}

void FriendProposeList::getRequestPropClose(const Json& /*reply*/) {
    showMessage(T::_(prop_code == 1 ? "FriendProposeList#1403" : "FriendProposeList#1401"));
    fetch();
}

} // namespace grelo
