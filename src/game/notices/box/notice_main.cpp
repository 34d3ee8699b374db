/*
 * Fills the notice box from five server lists, shows the rows of one tab at a time and reacts to
 * taps on rows, tabs and the calendar button. fetch() starts fetchAll(), which stores the replies
 * in lists_ and ends in setList(); that turns the selected tab's list into infoDateList and one
 * button per row. A tab change or a tapped notice reuses lists_ and only runs setList() again. The
 * selected tab, the unread count and the time of the last seen history live in the shared game
 * data, so they outlast this component. Cards and the calendar open through the callbacks in
 * host_.
 */
#include "game/notices/box/notice_main.h"

#include "game/bonuses/login_bonus_popup.h"
#include "game/core/dates.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/menu/short_menu_func.h"
#include "game/net/command.h"
#include "game/notices/notice_detail.h"
#include "game/ui/app_manager.h"
#include "game/ui/config_file_setting.h"
#include "game/ui/destinations.h"
#include "game/ui/kit/owner_face.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/kit/tab_strip.h"
#include "game/ui/sex_colors.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

// Stands in for a missing stored time. It lies before any later date, so without a stored time a
// history line with a readable, later time counts as new.
constexpr const char* noHistoryTime = "1970-01-01 00:00:00";

// Returns a reference into the game data: OnTabTap() assigns through it, and the constructor reads
// it to reselect the tab that was open before.
NoticeKind& selectedTab() {
    return AppFunc::getGameData().m_noticeKind;
}

const char* emptyTabKey(NoticeKind tab) {
    switch (tab) {
    case NoticeKind::Manage: return "NoticeMain#941";
    case NoticeKind::Play: return "NoticeMain#944";
    case NoticeKind::Received: return "NoticeMain#947";
    case NoticeKind::Presented: return "NoticeMain#950";
    case NoticeKind::Consumed: return "NoticeMain#953";
    }
    return "NoticeMain#941";
}

/// Any refusal of the box's own lists ends at the title.
Command listCommand(const char* api, const char* refusalKey) {
    return command(api).otherwise(T::_(refusalKey), goTo("Title"));
}

// An empty stored string is treated like an absent one; both give noHistoryTime.
std::string storedHistoryTime() {
    const auto& stored = AppFunc::getGameData().m_popupData.historyTime;
    return stored && !stored->empty() ? *stored : noHistoryTime;
}

} // namespace

// The order of the tabs has to match the values of NoticeKind, because the enum is cast to an
// index for select() and newList, and a tapped index is cast back to the enum.
NoticeMain::NoticeMain(const View& view, Scroller& list, Host host) : host_(std::move(host)), list_(list) {
    AppFunc::getGameData().m_naviKind = NaviKind::Notice;
    const std::vector<Tab> tabs{{"manageTab", "tab_045"},
                                {"playTab", "tab_047"},
                                {"receivedTab", "tab_109"},
                                {"presentedTab", "tab_111"},
                                {"consumedTab", "tab_112"}};
    // The tabs hang from the list's upper left corner.
    const Rect area = view.part(window.centre, window.size);
    tabs_ = view.add<TabStrip>("Tab", tabs, Vec2{area.x, area.yMax()}, bind(&NoticeMain::OnTabTap), TabFlow::Down);
    tabs_->select(static_cast<int>(selectedTab()));
    for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
        const GUI3DTextureBase& tab = tabs_->tab(i);
        // The marks start hidden. setTabNewIcon() switches the one of the Manage tab, so the
        // vector needs an entry for each tab to keep the indexes in step.
        newList.push_back(view.picture(tabs[i].name + "New", "icon_014").on(tab, 0, 0.5f).hidden());
    }

    explainListText = view.text("explainListText", "", 56).at(window.centre.x, window.centre.y);
    // Along the top, from the right corner.
    auto& backBtn = view.button("backBtn", "button_096", [] { goToOwnFarm(FarmType::Single); });
    backBtn.at(1, 1, Anchor::UpperRight).sound("tap");
    auto& marriageBtn = view.button("marriageBtn", "button_295", [] { goToFriendList(); });
    marriageBtn.leftOf(backBtn).sound("tap");
    loginBonusCalenderBtn = view.button("loginBonusCalenderBtn", "button_372", bind(&NoticeMain::OnLoginBonusCalender))
                                .leftOf(marriageBtn)
                                .sound("tap")
                                .shown(!AppFunc::getUserData().m_user.getTutorialFlg());
}

// The lists

void NoticeMain::fetch() {
    // A fetch still under way is stopped first; otherwise two runs would clear and fill the same
    // lists_ in turn.
    fetching_.stop();
    fetching_ = start(fetchAll());
}

// The order matters: getRequestNoticeList() clears lists_.users, so it has to run before the two
// present lists add their senders and receivers. The rows are built once, after the last reply,
// and the load mask is lifted only then.
Task NoticeMain::fetchAll() {
    getRequestFriendList(co_await listCommand("friend.list", "NoticeMain#1616"));
    getRequestNoticeList(co_await listCommand("notice.list", "NoticeMain#1531"));
    co_await openSelectedNotice();

    const Json received = co_await listCommand("present.received_list", "NoticeMain#1861");
    lists_.received.clear();
    setReceivedPresent(lists_.received, received["list"]);
    if (received["users"].isObject()) setOtherUserData(lists_.users, received["users"]);

    const Json presented = co_await listCommand("present.sent_list", "NoticeMain#1908");
    lists_.presented.clear();
    setPresented(lists_.presented, presented["list"]);
    if (presented["users"].isObject()) setOtherUserData(lists_.users, presented["users"]);

    const Json consumed = co_await listCommand("user.get_consume_log", "NoticeMain#1948");
    lists_.consumed.clear();
    setConsumeLog(lists_.consumed, consumed["consum_log"]);

    setList();
    appManager().loadMaskActive(false);
}

// The friends and the divorce data are cleared even if the reply lacks them, whereas the friend
// status and lastPresentDttm keep their old values when their keys are absent.
void NoticeMain::getRequestFriendList(const Json& reply) {
    AppUserData& player = AppFunc::getUserData();
    baseFriendUserList.clear();
    if (const Json status = reply["status"]) player.setFriendStatus(status);
    player.setUserParam(reply);
    if (const Json friends = reply["friends"]) setFriendUsers(baseFriendUserList, friends);
    player.m_divorce.clear();
    if (const Json divorce = reply["divorce"]) setDivorceInfo(player.m_divorce, divorce);
    if (const Json present = reply["present"]) player.m_user.lastPresentDttm = present.asText();
}

void NoticeMain::getRequestNoticeList(const Json& reply) {
    lists_.notices.clear();
    lists_.history.clear();
    lists_.users.clear();
    AppFunc::getGameData().UnreadNoticeCount = 0;
    if (const Json notices = reply["notice"]) setNoticeList(lists_.notices, notices);
    if (const Json history = reply["user_history"]) setUserHistory(lists_.history, history);
    if (const Json users = reply["users"]) setOtherUserData(lists_.users, users);
}

// Runs before the rows exist, so a notice the scene was entered for is requested without waiting
// for the present and spending lists.
Task NoticeMain::openSelectedNotice() {
    AppGameData& game = AppFunc::getGameData();
    // The id is taken out and replaced by -1, so a later fetch() does not open the same notice
    // again. It is dropped even when another tab is selected or the notice is not listed.
    const int wanted = std::exchange(game.m_noticeSelectId, -1);
    if (wanted != -1 && selectedTab() == NoticeKind::Manage &&
        std::ranges::find(lists_.notices, wanted, &NoticeList::id) != lists_.notices.end()) {
        getRequestNoticeInfo(co_await noticeTextCommand(wanted));
    }
    game.UnreadNoticeCount = countUnread(lists_.notices, game.check_notice_ids);
    setTabNewIcon();
}

// The rows

void NoticeMain::OnTabTap(int index) {
    selectedTab() = static_cast<NoticeKind>(index);
    // Opening the Play tab counts as seeing the history, so its latest time is stored here.
    if (selectedTab() == NoticeKind::Play) setNewUserHistory();
    setList();
}

// Rebuilds everything visible from lists_ without a request. The buttons and infoDateList have to
// be renewed together, because each button carries the index of its row.
void NoticeMain::setList() {
    faceVersion_ = plainPictureVersion();
    AppGameData& game = AppFunc::getGameData();
    // countUnread() also empties check_notice_ids. Repeating it is harmless to the result, since
    // ids it matched have left their mark in check_flag.
    game.UnreadNoticeCount = countUnread(lists_.notices, game.check_notice_ids);
    list_->clear();
    infoDateList = noticeRows(selectedTab(), lists_);
    for (int i = 0; i < static_cast<int>(infoDateList.size()); ++i) buildRow(i, infoDateList[i]);
    explainListText->ChangeText(infoDateList.empty() ? T::_(emptyTabKey(selectedTab())) : "");
    setTabNewIcon();
}

void NoticeMain::buildRow(int index, const NoticeRow& row) {
    const View cell = list_->append(fmt::format("row{}", index), rowHeight);
    auto& base = cell.button(fmt::format("notice{}", index), "parts_news_frame", bind(&NoticeMain::OnListTap, index));
    const View plate = base.sized(cell.width() - 24, base.height()).silent().inside();
    const float width = plate.width();
    const NoticeKind tab = selectedTab();
    // The three other tabs list items, so their icon is the item's picture, chosen by kind and
    // idx.
    const bool items = tab != NoticeKind::Manage && tab != NoticeKind::Play;

    auto& icon = plate.picture("listIconBase", items ? "item_s" : "icon_notice").at(0.0809f, 0.5f);
    if (items) icon.sized(icon.size() * 0.7f);
    if (tab == NoticeKind::Manage) icon.setDlNoticeIconTexture(row.kind);
    if (items) icon.setItemImageTexture("", static_cast<ItemKind>(row.kind), row.idx, TextureSizeKind::S);
    if (tab == NoticeKind::Play) {
        const auto sender = lists_.users.find(row.userId);
        // A history line whose sender is not in lists_.users shows neither the icon nor a face,
        // but its text stays in place.
        icon.shown(sender != lists_.users.end());
        if (sender != lists_.users.end()) {
            auto& face = plate.picture("listIcon", "null").on(icon).sized(icon.size());
            showFace(icon, face, row.userId, sender->second.sex, faceVersion_);
        }
    }
    auto& mark = plate.picture("newList", "icon_014").on(icon, 1, 0, Anchor::MiddleCenter).scaled(0.75f);
    mark.moved(-0.2f * mark.width(), 0.35f * mark.height()).shown(tab == NoticeKind::Manage && !row.alreadyFlag);

    constexpr float textColumn = 0.1718f;
    if (!row.dttm.empty()) {
        plate.text("timeList", row.dttm, 58).at(textColumn, 0.7611f, Anchor::MiddleLeft);
    }
    // Without a time the title sits in the middle, at 0.5; with one it moves to 0.3382 to leave
    // room for the time at 0.7611.
    plate.text("listText", row.title, 58)
        .wrapped(0.8f * width)
        .fitted(0.8f * width, 0.55f * plate.height())
        .at(textColumn, row.dttm.empty() ? 0.5f : 0.3382f, Anchor::MiddleLeft);
}

void NoticeMain::OnListTap(int index) {
    // The index was bound when the row was built, so it is checked against the current rows before
    // use.
    if (index < 0 || index >= static_cast<int>(infoDateList.size())) return;
    NoticeRow& row = infoDateList[index];
    const NoticeKind tab = selectedTab();
    if (tab == NoticeKind::Manage) {
        playSE("tap");
        row.alreadyFlag = true;
        // setList() empties the list, so the scroll offset is read before it and put back after
        // it. It also replaces infoDateList, which leaves `row` dangling: nothing may use it after
        // that call.
        const float offset = list_->offset();
        openNotice(row.idx);
        setList();
        list_->scrollTo(offset);
        return;
    }
    const int userId = rowUser(tab, row, AppFunc::getUserData().m_user.id);
    if (userId < 1) return;
    playSE("tap");
    const auto known = std::ranges::find(baseFriendUserList, userId, &FriendUser::user_id);
    // A friend's full record is passed on if there is one. For anyone else the card gets a default
    // record holding just the id and, if lists_.users knows the player, the couple_idx.
    FriendUser user = known != baseFriendUserList.end() ? *known : FriendUser{};
    user.user_id = userId;
    if (known == baseFriendUserList.end()) {
        if (const auto other = lists_.users.find(userId); other != lists_.users.end()) {
            user.couple_idx = other->second.coupleIdx;
        }
    }
    host_.openCard(user);
}

// One notice

Command NoticeMain::noticeTextCommand(int id) {
    const Action reload = goTo("Notice");
    return command("notice.text", {{"id", id}, {"list", 1}})
        .refusal(1, T::_("NoticeMain#1694"), reload)
        .otherwise(T::_("NoticeMain#1697"), reload);
}

// Marks the notice as read at once, without waiting for the reply, so the setList() that follows
// in OnListTap() already draws it as read.
void NoticeMain::openNotice(int id) {
    AppGameData& game = AppFunc::getGameData();
    const auto notice = std::ranges::find(lists_.notices, id, &NoticeList::id);
    if (notice != lists_.notices.end()) notice->checke = 1;
    // Only the first opening lowers the count: with two unread notices, the first tap gives 1 and
    // a second tap on the same notice leaves it at 1.
    if (notice != lists_.notices.end() && notice->check_flag == 0) {
        notice->check_flag = 1;
        game.UnreadNoticeCount = std::max(game.UnreadNoticeCount - 1, 0);
        // The player's unread flag covers both notices and history, so it is cleared only when
        // neither has anything new.
        if (game.UnreadNoticeCount == 0 && !checkNewUserHistory()) AppFunc::getUserData().m_user.unreadNotice = false;
    }
    noticeTextCommand(id).send(bind(&NoticeMain::getRequestNoticeInfo));
}

void NoticeMain::getRequestNoticeInfo(const Json& reply) {
    NoticeInfo info;
    setNoticeInfo(info, reply["notice"]);
    AppFunc::getGameData().noticeListRemoveAt(info.id);
    // The detail page belongs to the short menu and may be absent; then nothing is shown.
    if (NoticeDetail* page = ShortMenuFunc::getNoticeDetail()) page->show(info);
}

// New marks

bool NoticeMain::checkNewManageHistory() const {
    return !lists_.notices.empty() && AppFunc::getGameData().UnreadNoticeCount > 0;
}

void NoticeMain::setTabNewIcon() {
    newList[static_cast<int>(NoticeKind::Manage)]->show(checkNewManageHistory());
}

// Stores the time of the first history line, which is taken as the latest. When nothing is new,
// neither the stored time nor the settings are touched.
void NoticeMain::setNewUserHistory() {
    if (lists_.history.empty() || !checkNewUserHistory()) return;
    AppFunc::getGameData().m_popupData.historyTime = lists_.history.front().dttm;
    ConfigFileSetting::setPopupData();
}

bool NoticeMain::checkNewUserHistory() const {
    if (lists_.history.empty()) return false;
    // A latest time that cannot be read is nothing new; a kept one that cannot be read has seen nothing.
    const auto latest = CommonFunc::trySplitDateTime(lists_.history.front().dttm);
    if (!latest) return false;
    const auto seen = CommonFunc::trySplitDateTime(storedHistoryTime());
    // The comparison is strict, so equal times are not new. With 10:00:00 stored and a line of
    // 10:05:00 on the same day the result is true; once setNewUserHistory() has stored 10:05:00 it
    // is false.
    return !seen || DateTime(*seen) < DateTime(*latest);
}

// The login-bonus calendar

void NoticeMain::OnLoginBonusCalender() {
    const auto& campaigns = *host_.loginBonusList;
    const auto calendar = std::ranges::find(campaigns, LoginBonusInfo::calendar, &LoginBonusInfo::type);
    if (calendar != campaigns.end() && !calendar->lists.empty()) return setLoginBonusData();
    command("user.get_login_bonus")
        .otherwise(T::_("NoticeMain#2005"), goTo("Title"))
        .send(bind(&NoticeMain::getRequestLoginBonusCalender));
}

void NoticeMain::getRequestLoginBonusCalender(const Json& reply) {
    // The old campaigns go even if the reply brings none; setLoginBonusData() then finds no
    // calendar and opens nothing.
    host_.loginBonusList->clear();
    if (const Json campaigns = reply["login_bonus_info"]) setLoginBonusInfo(*host_.loginBonusList, campaigns);
    setLoginBonusData();
}

void NoticeMain::setLoginBonusData() {
    auto& campaigns = *host_.loginBonusList;
    const auto calendar = std::ranges::find(campaigns, LoginBonusInfo::calendar, &LoginBonusInfo::type);
    if (calendar == campaigns.end()) return;
    fillRewardTexts(*calendar, "NoticeMain#2095", "NoticeMain#2102");
    // The host receives a reference into its own loginBonusList, which the next reply clears, so
    // it must not keep that reference.
    host_.openCalendar(*calendar);
}

} // namespace grelo
