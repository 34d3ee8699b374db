/*
 * Fetches the player's friends and shows them in pages of rows with filter, sort and paging.
 * `openPage` builds the view and starts `load`, which reads the reply into fields, makes the list
 * on show in `setFriendList`, draws one page in `setList` and then hands over to the scene's
 * waiting notices. `baseFriendUserList` keeps the server's rows, and `tempFriendUserList` is the
 * filtered and sorted copy that row indices refer to; a new sort rebuilds the copy without a
 * request. `myGoodNum`, `listAvaGoodDisp` and `listComment` run parallel to the drawn rows, so
 * that `UpdateGoodStatus` can change a single row in place.
 */
#include "game/friends/list/friend_list.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "engine/base/fault.h"
#include "game/core/dates.h"
#include "game/core/define_app.h"
#include "game/core/define_names.h"
#include "game/core/file_controler.h"
#include "game/core/server_clock.h"
#include "game/core/staging_player.h"
#include "game/core/text.h"
#include "game/core/tunables.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/data/reading.h"
#include "game/friends/friend_base.h"
#include "game/friends/list/friend_order.h"
#include "game/friends/list/friend_sort.h"
#include "game/friends/search/fountain_icon_popup.h"
#include "game/home/gifts/present_interval_send.h"
#include "game/menu/short_menu_main.h"
#include "game/net/command.h"
#include "game/startup/login.h"
#include "game/ui/app_manager.h"
#include "game/ui/greeting_colors.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/kit/ui_hooks.h"
#include "game/ui/loading.h"
#include "game/ui/messages.h"
#include "game/ui/scene_switch.h"
#include "game/ui/sound_player.h"
#include "game/ui/windows/mini_message_window.h"

namespace grelo {
namespace {

// Keeps the totals of the last fetch between runs, so that the next one can tell how much they
// grew.
constexpr const char* statisticsFile = "friend_statistical";
/// Room above the grid for the couple frame, in row heights.
constexpr float list_gap = 0.08f;
constexpr float rowHeight = 100;

// In fractions of the design rectangle.
constexpr Vec2 listCentre{0.5f, 0.433f};
constexpr Vec2 listSize{0.92182f, 0.66925f};
constexpr float beltY = 0.815f;

// Accepts a whole, non-negative decimal number and nothing else: "12" gives 12, while "", "12a",
// "-3" and a number too large for 64 bits throw a `Fault`.
std::int64_t countIn(const Json& value) {
    const std::string text = value.asText("");
    std::int64_t count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (error != std::errc() || end != text.data() + text.size() || count < 0) throw Fault("bad count " + text);
    return count;
}

/// The server writes the start of its calendar for "none".
bool isDivorceSet(const std::string& dttm) {
    // "1970-01-01 00:00:00" has the year 1970 and so counts as no divorce, as does a text that
    // cannot be read.
    try {
        return !dttm.empty() && CommonFunc::setDateTime(dttm).year() > 1970;
    } catch (const Fault&) {
        return false;
    }
}

bool isOwn(const FriendUser& user) {
    return user.user_id == AppFunc::player().id;
}

void leaveToTitle() {
    CommonFunc::changeScene("Title");
}

/// The search conditions may be what made the room unreadable; the friend list starts afresh without them.
void reloadWithoutConditions() {
    AppGameData& game = AppFunc::getGameData();
    game.forgetFriendSearch();
    game.m_friendKind = FriendKind::FriendList;
    CommonFunc::changeScene("Friend");
}

/// Whole days between two calendar dates.
int calendarDays(const std::string& since) {
    // The times of day are cut off first, so 23:50 to 00:10 the next morning is one day. The
    // friendship days in `buildRow` count elapsed time instead and would give 0 there.
    return (CommonFunc::getServerRequestTime().date() - CommonFunc::setDateTime(since).date()).days();
}

} // namespace

FriendList::FriendList(FriendBase& base) : parentBase(base) {
    // The rows stand a little right of the list's edge, by a share of the older, narrower list's width.
    grid_ = {.rowHeight = rowHeight, .columns = columnCnt, .shift = 0.004f * 0.75182f * AppDefine::DISPLAY_ASP_WIDTH};
}

// Starts from a clean state: leftovers of the last visit's notices are dropped before the new
// reply arrives.
void FriendList::openPage() {
    AppGameData& game = AppFunc::getGameData();
    weddingData.reset();
    friendMarriage = false;
    isBoardSort = false;
    advice.reset();
    friendSpace.reset();
    // The remembered page is used once; `exchange` sets it back to 0, so the next ordinary opening
    // starts at the first page.
    m_pageNow = std::exchange(game.m_friendListPage, 0);
    // `open` comes before `load`, because `load` writes into the widgets that `InitView` makes.
    open();
    loading_ = start(load(true));
}

// Called to apply a changed filter or sort. It builds the view anew but sends no request, and
// keeps `m_pageNow`, which `setFriendList` clamps if the new list has fewer pages.
void FriendList::FilterSort() {
    isBoardSort = false;
    open();
    loading_ = start(load(false));
}

void FriendList::InitView(const View& view) {
    AppFunc::getGameData().m_naviKind = NaviKind::FriendList;
    uiHooks().showMenuButtons(true);
    CommonFunc::loadScreenIndicator(false);

    const Rect listArea = view.part(listCentre, listSize);
    view.frame("parentScrollBG", "friend_list_band", view.part(listCentre, listSize + Vec2(0.012f, 0.02f)));
    list_ = view.add<Scroller>(
        "List", ScrollerStyle{.area = listArea, .markSlack = 0.3f * rowHeight, .tapReach = 64, .barOnCorners = true});
    buildHeader(view);
    buildBelt(view);
    explainListText = view.text("explainListText", "", 52).atPoint(listArea.centre() - Vec2(0, 0.14f * view.height()));
    explainListText2 = view.text("explainListText2", "", 52).atPoint(listArea.centre());
}

void FriendList::onClosed() {
    // Stopped first, so that a request still under way cannot resume and write into widgets that
    // go with the view. The lists below hold handles to those same widgets.
    loading_.stop();
    myGoodNum.clear();
    listAvaGoodDisp.clear();
    listComment.clear();
}

// Each button is placed against the one built before it, from the upper right corner leftwards, so
// the order of the statements is the order on screen. They start hidden, and `setActiveBtns` shows
// them once the reply is in.
void FriendList::buildHeader(const View& view) {
    farmBtn = view.button("farmBtn", "button_096", bind(&FriendList::OnFarm))
                  .at(1, 1, Anchor::UpperRight)
                  .moved(-4, -4)
                  .hidden();
    bbsThreadBtn = view.button("bbsThreadBtn", "button_cmd_009", bind([this] { OnBBSThread(false); }))
                       .leftOf(*farmBtn, 8)
                       .hidden();
    selfBbsThreadBtn = view.button("selfBbsThreadBtn", "button_cmd_017", bind([this] { OnBBSThread(true); }))
                           .leftOf(*bbsThreadBtn, 8)
                           .hidden();
    confirmBtn = view.button("confirmBtn", "button_friend_requests", bind(&FriendList::OnConfirm))
                     .leftOf(*selfBbsThreadBtn, 8)
                     .hidden();
    livingChatBtn = view.button("livingChatBtn", "button_friend_chat", bind(&FriendList::OnLivingChat))
                        .leftOf(*confirmBtn, 8)
                        .hidden();
    // Leaves room for the chat button even when that is hidden, so the search button stands in the
    // same place for single and married players. With a chat button 100 wide the gap is 8 + 100 +
    // 8 = 116.
    searchBtn = view.button("searchBtn", "button_262", bind(&FriendList::OnSearch))
                    .leftOf(*confirmBtn, 8 + livingChatBtn->width() + 8)
                    .hidden();
    proposeBtn =
        view.button("proposeBtn", "button_friend_propose", bind(&FriendList::OnPropose)).leftOf(*searchBtn, 8).hidden();

    // `x` is a fraction of the button's width: 0.1 is near its left edge and 1 is on its right
    // one.
    const auto mark = [&view](std::string name, std::string_view picture, const Widget& on, float x) {
        return Handle<GUI3DTextureBase>(view.picture(std::move(name), picture).on(on, x, 0.9f).hidden());
    };
    livingChatNewIcon = mark("livingChatNewIcon", "icon_015", *livingChatBtn, 1);
    confirmIcon = mark("confirmIcon", "icon_015", *confirmBtn, 0.9f);
    proposeIcon = mark("proposeIcon", "icon_015", *proposeBtn, 0.9f);
    bbsThreadIcon = mark("bbsThreadIcon", "icon_014", *bbsThreadBtn, 0.1f);
    selfBbsTopicIcon = mark("selfBbsTopicIcon", "icon_015", *selfBbsThreadBtn, 0.1f);
    selfBbsReplyIcon = mark("selfBbsReplyIcon", "icon_014", *selfBbsThreadBtn, 1);
}

void FriendList::buildBelt(const View& view) {
    view.picture("listBelt", "friend_list_belt").at(0.5f, 0.8145f);
    auto& sortBtn = view.button("sortBtn", "button_friend_sort", bind(&FriendList::OnSort)).at(0.16f, beltY);
    sortText =
        view.text("sortText", "", 38).on(sortBtn, 0.05f, 0.5f, Anchor::MiddleLeft).fitted(0.72f * sortBtn.width());
    boardSortBtn = view.button("boardSortBtn", "button_board_sort", bind(&FriendList::OnBoardSort)).at(0.36f, beltY);
    boardSortNewIcon = view.picture("boardSortNewIcon", "icon_014").on(*boardSortBtn, 0.95f, 0.9f).hidden();

    auto& title = view.picture("listTitle", "friend_list_title").at(0.5f, 0.82f);
    // Beside the title ribbon, which would hide it at the title's own offset.
    userNumText = view.text("userNumText", "", 42).rightOf(title, 12);
    // Only a first place: the count's text is still empty here, and `setList` moves the button
    // once the text has its width.
    maxaddBtn = view.button("maxaddBtn", "button_402", bind(&FriendList::OnMaxadd)).rightOf(*userNumText, 6).hidden();

    auto& pageNumFrame = view.picture("pageNumFrame", "parts_127_0").at(0.8545f, beltY);
    pageNumText = view.text("pageNumText", "", 44).on(pageNumFrame, 0.5f, 0.48f);
    leftBtn = view.button("leftBtn", "button_page_left", bind([this] { OnPageBtn(-1); })).at(0.7845f, 0.81f).hidden();
    rightBtn = view.button("rightBtn", "button_page_right", bind([this] { OnPageBtn(1); })).at(0.9245f, 0.81f).hidden();
}

// With `fetch` false both requests are skipped and the rows already held are laid out again. The
// mask goes up first and comes down in `afterArrivals`, so the list takes no taps while it loads
// or while notices are open.
Task FriendList::load(bool fetch) {
    appManager().loadMaskActive(true);
    if (fetch) {
        {
            // Read, the reply goes at once: its rows are many, and freeing them in the frame that lays out the list
            // would lengthen it.
            const Json list =
                co_await command("friend.list").keepOverlay().otherwise(T::_("FriendList#2526"), leaveToTitle);
            // False means that the player's own wedding has taken over, so no list is drawn and no
            // notice is queued.
            if (!getRequestFriendList(list)) co_return;
        }
        co_await loadRoomSummary(T::_("FriendList#2588"), reloadWithoutConditions);
    }
    setFriendList();
    parentBase.checkArrivals(bind(&FriendList::afterArrivals));
}

// Runs when the last notice has closed, or at once if none was waiting.
void FriendList::afterArrivals() {
    setStatisticalMiniMessageWindow();
    appManager().loadMaskActive(false, false);
}

// Copies the reply into the fields that `setFriendList` and the notices read. Returns false in one
// case, the player's own wedding, and then the rest of the reply stays unread.
bool FriendList::getRequestFriendList(const Json& reply) {
    AppUserData& userData = AppFunc::getUserData();
    UserStatus& player = userData.m_user;
    std::vector<FriendUser> friends;
    friendSpace.reset();

    if (const Json status = reply["status"]) {
        userData.setFriendStatus(status);
        if (const Json goods = status["good_num"]; goods) player.goodNum = goods.asInt();
    }
    if (const Json rows = reply["friends"]) setFriendUsers(friends, rows);
    // Replaced even if the reply had no rows, so friends of an earlier fetch never stay behind.
    baseFriendUserList = std::move(friends);

    weddingData.reset();
    friendMarriage = false;
    if (const Json wedding = reply["wedding"]; wedding) {
        FriendWedding notice;
        setFriendWedding(notice, wedding);
        // Only a real couple is the player's own: a notice without an index must not start a single player's wedding.
        if (notice.couple_idx >= 0 && notice.couple_idx == player.coupleIdx) {
            weddingData = notice;
            parentBase.startOwnWedding(notice);
            return false;
        }
        // The husband's name goes first.
        const auto listed = std::ranges::find_if(baseFriendUserList, [&](const FriendUser& user) {
            return user.couple_idx == notice.couple_idx && user.name == notice.name_0 &&
                   notice.part_0 == PartEnum::Husband;
        });
        if (listed != baseFriendUserList.end()) std::swap(notice.name_0, notice.name_1);
        weddingData = notice;
        friendMarriage = true;
    }
    if (const Json space = reply["next_friend_space"]; space) {
        setFriendSpace(friendSpace.emplace(), space);
    }
    advice.reset();
    // Advice is for single players; a `couple_idx` of -1 means no couple. The status read at the
    // top of the method is what is tested here, so that must come first.
    if (const Json offer = reply["advice"]; offer && userData.m_friendStatus.couple_idx == -1) {
        setFriendAdvice(advice.emplace(), offer);
    }
    // Cleared first, so that a divorce the server no longer names disappears.
    userData.m_divorce.clear();
    if (const Json divorce = reply["divorce"]; divorce) setDivorceInfo(userData.m_divorce, divorce);
    if (const Json present = reply["present"]; present) player.lastPresentDttm = present.asText();
    // Without a sent proposal only its state is reset; its deadline stays as it was.
    proposeInfo.proposalStatus = 0;
    if (const Json proposal = reply["send_proposal"]; proposal) {
        proposeInfo = {.proposalStatus = proposal["status"].asInt(0),
                       .proposalExpiry = proposal["expiry_dttm"].asText("1970-01-01 00:00:00")};
    }
    // Absent counters read as 0, which hides their icons, and an absent suggestion reads as -1,
    // the value `checkArrivals` takes for none.
    commonBBSNewReply = reply["common_board_new_reply"].asInt(0);
    commonSelfBBSNewReply = reply["self_board_new_reply"].asInt(0);
    commonSelfBBSNewTopic = reply["self_board_new_topic"].asInt(0);
    suggestionId = reply["suggestion"].asInt(-1);
    updateStatisticalData(reply);
    if (const Json chat = reply["new_chat"]; chat) userData.m_farmCouple.newChat = chat.asText() == "true";
    if (!appManager().StagingPlayerObj.IsEmptyStagingList()) appManager().StagingAction();
    return true;
}

void FriendList::updateStatisticalData(const Json& reply) {
    FileControler<FriendStatistical> file;
    // A damaged file counts as missing, so that it is written anew.
    statistical.isStatisticalInit = file.load(statisticsFile, true);
    statistical.prev = statistical.isStatisticalInit ? file.container : FriendStatistical{};
    const Json couples = reply["all_couples"];
    const Json friendships = reply["all_friends"];
    if (!couples || !friendships) return;
    // The couples total is held in an int, so a larger count is cut to the largest one. A count
    // that cannot be read throws here, before the save, and the file keeps its old totals.
    const FriendStatistical now{.all_couples = static_cast<int>(std::min<std::int64_t>(countIn(couples), INT32_MAX)),
                                .all_friends = countIn(friendships)};
    statistical.now = now;
    file.container = now;
    file.save(statisticsFile);
}

void FriendList::setStatisticalMiniMessageWindow() const {
    if (!statistical.isStatisticalInit || !statistical.now) return;
    const FriendStatistical& prev = statistical.prev;
    const FriendStatistical& now = *statistical.now;
    // Growth alone is reported: 10 to 12 couples gives 2, and 12 to 10 gives 0 instead of a
    // negative number.
    const int couples = now.all_couples > prev.all_couples ? now.all_couples - prev.all_couples : 0;
    const std::int64_t friendships = now.all_friends > prev.all_friends ? now.all_friends - prev.all_friends : 0;
    if (couples == 0 && friendships == 0) return;

    MiniMessageWindow& toast = *appManager().miniMesWnd;
    toast.Hide();
    toast.changeColor(MiniMessageWindow::whitePlate);
    // The friendship line first, the couples line below it or alone.
    int lines = 0;
    const auto addLine = [&toast, &lines](std::string text, Color colour) {
        if (lines == 0) {
            toast.ChangeExplain(std::move(text));
        } else {
            toast.AddExplain(std::move(text));
        }
        // `lines` is both the row to colour and the count so far. With both messages, friendships
        // take row 0 and couples row 1; couples alone take row 0.
        toast.ChangeTextColor(colour, lines++);
    };
    if (friendships > 0) addLine(T::_("FriendList#2698", friendships), Color{1, 0.3137f, 0.1215f, 1});
    if (couples > 0) addLine(T::_("FriendList#2703", couples), Color{1, 0.1215f, 0.498f, 1});
    toast.Rise(2);
}

bool FriendList::isMarried() const {
    // Index 0 is a real couple; a single player has -1.
    return AppFunc::player().coupleIdx >= 0;
}

void FriendList::setFriendList() {
    const AppGameData& game = AppFunc::getGameData();
    const int own = AppFunc::player().id;
    const int couple = AppFunc::player().coupleIdx;
    // The copy is made anew from the server's rows each time, because filtering removes entries
    // and a wider filter must be able to bring them back.
    tempFriendUserList.clear();
    for (const FriendUser& user : baseFriendUserList) tempFriendUserList.push_back(user.clone());
    FriendFilter(tempFriendUserList, game.m_friendSortCateAKind);
    FriendSort(tempFriendUserList, game.m_friendSortCateBKind, isBoardSort);

    // Moves the last row that matches to `place`, taking its data from the base list since the old
    // entry has just been erased. A user whom the filter removed is not found and stays out.
    // `std::next(found).base()` is the forward iterator to the element that the reverse iterator
    // `found` names.
    const auto moveUp = [this](auto matches, std::size_t place) {
        const auto found = std::ranges::find_if(tempFriendUserList.rbegin(), tempFriendUserList.rend(), matches);
        if (found == tempFriendUserList.rend()) return;
        tempFriendUserList.erase(std::next(found).base());
        const auto record = std::ranges::find_if(baseFriendUserList, matches);
        tempFriendUserList.insert(tempFriendUserList.begin() + std::min(place, tempFriendUserList.size()),
                                  record->clone());
    };
    // The player goes to place 0 first and the spouse to place 1 after it; in the other order the
    // player's insertion would push the spouse down.
    moveUp([own](const FriendUser& user) { return user.user_id == own; }, 0);
    if (couple >= 0 && tempFriendUserList.size() > 1) {
        moveUp([own, couple](const FriendUser& user) { return user.couple_idx == couple && user.user_id != own; }, 1);
    }

    const int count = static_cast<int>(tempFriendUserList.size());
    // Rounds up: with 10 rows to a page, 21 users need (21 + 9) / 10 = 3 pages. An empty list has
    // 0 pages, and the clamp below then gives page 0.
    m_total_pages = (count + rowsPerPage - 1) / rowsPerPage;
    m_pageNow = std::clamp(m_pageNow, 0, std::max(0, m_total_pages - 1));
    setActiveBtns();
    // Goes back to the user whom a present was meant for. With 10 rows to a page, index 23 gives
    // page 2 and row 3. If the user is no longer in the list, the clamped page stays and the row
    // is 0.
    if (presentUserID != -1) {
        const auto found = std::ranges::find(tempFriendUserList, presentUserID, &FriendUser::user_id);
        presentUserPage = 0;
        if (found != tempFriendUserList.end()) {
            const auto index = static_cast<int>(found - tempFriendUserList.begin());
            m_pageNow = index / rowsPerPage;
            presentUserPage = index % rowsPerPage;
        }
    }
    setList();
}

void FriendList::setActiveBtns() {
    const FriendStatus& status = AppFunc::getUserData().m_friendStatus;
    const UserStatus& player = AppFunc::player();
    confirmIcon->show(status.recv_friend_request > 0);
    if (!isMarried()) {
        // A divorced player may propose again when `PROPOSE_INTERVAl` seconds have passed since
        // the divorce, measured on the server's clock and not the device's.
        const DateTime divorced = CommonFunc::setDateTime(player.divorceDttm);
        const bool mayPropose =
            divorced.addSeconds(AppDefine::tunables().PROPOSE_INTERVAl) <= serverClock().m_localDttm();
        proposeBtn->show(mayPropose);
        // Statuses 3 and 4 are taken as an answer to a proposal, as in `OnPropose`. The icon needs
        // the button as well, so it cannot hang in the air while proposing is barred.
        const bool answered = std::ranges::any_of(baseFriendUserList, [](const FriendUser& user) {
            return user.send_proposal_status == 3 || user.send_proposal_status == 4;
        });
        proposeIcon->show(mayPropose && (status.recv_proposal > 0 || answered));
        livingChatBtn->hide();
        livingChatNewIcon->hide();
    } else {
        proposeBtn->hide();
        proposeIcon->hide();
        livingChatBtn->show();
        livingChatNewIcon->show(AppFunc::getUserData().m_farmCouple.newChat);
    }
    bbsThreadIcon->show(commonBBSNewReply > 0);
    selfBbsReplyIcon->show(commonSelfBBSNewReply > 0);
    selfBbsTopicIcon->show(commonSelfBBSNewTopic > 0);
    for (auto* button : {&farmBtn, &bbsThreadBtn, &selfBbsThreadBtn, &confirmBtn, &maxaddBtn, &searchBtn}) {
        (*button)->show();
    }
}

void FriendList::setList() {
    const AppGameData& game = AppFunc::getGameData();
    const FriendStatus& status = AppFunc::getUserData().m_friendStatus;
    Scroller& list = *list_;
    list.clear();
    // Emptied together with the rows, since `buildRow` adds one entry to each list per row and the
    // position in them must equal the row's place on the page.
    myGoodNum.clear();
    listAvaGoodDisp.clear();
    listComment.clear();

    // Both arrows appear from two pages on, at the first and last page too, because `OnPageBtn`
    // wraps round.
    leftBtn->show(m_total_pages >= 2);
    rightBtn->show(m_total_pages >= 2);
    pageNumText->ChangeText(fmt::format("{} / {}", m_pageNow + 1, m_total_pages));
    sortText->ChangeText(sortDescription(game.m_friendSortCateAKind, game.m_friendSortCateBKind));
    userNumText->ChangeText(T::_("FriendList#1058", status.friend_num, status.friend_pow + status.friend_cap));
    // Its centre 0.7 of its width past the count's end.
    maxaddBtn->rightOf(*userNumText, 0.2f * maxaddBtn->width());

    // Set before the rows are added. For a couple it is 0.08 * 100 = 8 units; a single player has
    // no frame and needs no room.
    grid_.topGap = isMarried() ? list_gap * rowHeight : 0;
    bool newReplies = false;
    const int count = static_cast<int>(tempFriendUserList.size());
    for (int cnt = 0; cnt < rowsPerPage && m_pageNow * rowsPerPage + cnt < count; ++cnt) {
        const int index = m_pageNow * rowsPerPage + cnt;
        buildRow(index, cnt);
        // Covers the page on show, so the icon can change as the player turns pages. The player's
        // own row does not count.
        newReplies = newReplies || (!isOwn(tempFriendUserList[index]) && tempFriendUserList[index].new_reply > 0);
    }
    boardSortNewIcon->show(newReplies);

    const int n = count;
    std::string explain;
    // One row and no friends means that the player's own row stands alone. No rows although there
    // are friends means that the filter has hidden them all.
    if (n == 1 && status.friend_num <= 0 && m_pageNow == 0)
        explain = T::_("FriendList#1367", AppDefine::FRIENDSHIP_NAME());
    if (n == 0 && status.friend_num >= 1 && m_pageNow == 0) explain = T::_("FriendList#1378");
    explainListText->ChangeText(explain);
    explainListText2->ChangeText(
        m_pageNow >= 1 && n == 0 && explain.empty() ? T::_("FriendList#1388", AppDefine::FRIENDSHIP_NAME()) : "");

    if (presentUserID != -1) {
        float offset = rowHeight * static_cast<float>(presentUserPage / columnCnt);
        if (isMarried() && presentUserPage >= 2) offset += list_gap * rowHeight;
        list.scrollTo(offset);
    }
    CommonFunc::loadScreenIndicator(false);
}

// `index` counts through the whole list on show and `cnt` through this page. The handlers keep the
// index and not a reference, so they must go whenever `tempFriendUserList` is rebuilt; `setList`
// sees to that by clearing the rows.
void FriendList::buildRow(int index, int cnt) {
    const FriendUser& u = tempFriendUserList.at(index);
    const UserStatus& player = AppFunc::player();
    const bool own = isOwn(u);
    const ListRow row = grid_.add(*list_, cnt, own ? "friend_row_own" : "friend_row",
                                  bind([this, index] { OnListTapUser(index); }), ListRow::Layout::Newer);
    row.base().tagged(index);

    row.name(u.name);
    row.userLevel(u.level, u.klevel);
    row.farmLevel(u.level);
    row.marriageLevel(u.klevel);
    if (!own) row.friendship(u.friendship);
    // A single player's index is -1 like every single friend's: only a couple has a divorce to count down to.
    const bool divorcing =
        !own && player.coupleIdx >= 0 && u.couple_idx == player.coupleIdx && isDivorceSet(player.divorceDttm);
    if (divorcing) row.divorceCountdown(CommonFunc::getRequestTime(player.divorceDttm));
    row.loginLamp(u.last_login_dttm);
    // The player's own colour comes from the player's record, which the greeting editor may have
    // changed since the fetch.
    listComment.emplace_back(row.comment(u.comment, own ? player.commentColor : u.commentColor, !own));
    if (u.couple_idx == -1) {
        row.marriageStatus(u.kstate);
    } else {
        row.marriedDays(T::_("FriendList#1202", calendarDays(u.couple_st_dttm)));
    }
    myGoodNum.emplace_back(row.goods(u.goodNum));
    if (own) {
        // An empty handle keeps this list in step with the other two; the player's own row has no
        // such label.
        listAvaGoodDisp.emplace_back();
    } else {
        listAvaGoodDisp.emplace_back(row.goodState(u.goodStatus != 0));
        row.presentIcon(u.presentStatus != 0, bind([this, index] { OnListPresentIcon(index); }));
    }
    row.fountainIcon(static_cast<int>(u.fstate), own,
                     own ? Action{} : bind([this, index] { OnListFountainIcon(index); }), {0.2075f, 0.625f});
    row.face(u.user_id, u.avatar.hash, u.sex);

    // The frame is drawn where the spouse comes directly after the player, so it is left out if
    // the filter removed either of them. `cnt > 0` also keeps `index - 1` from going below 0. In a
    // grid of 2 columns the spouse at `cnt` 1 gets it on the left edge, where the two cells meet.
    const bool ownEarlier = cnt > 0 && isOwn(tempFriendUserList.at(index - 1));
    if (!own && player.coupleIdx >= 0 && u.couple_idx == player.coupleIdx && ownEarlier) {
        row.cell()
            .picture(fmt::format("marriedframe{}", cnt), "friend_couple_frame")
            .on(row.base(), cnt % columnCnt == 0 ? 1 : 0, 0.5f);
    }
    if (own) row.myIcon();
    if (!own && u.new_reply > 0) row.newReply();

    std::string birth = u.birthDttm;
    // With `birthPublic` 0 the text has no year, and one is put in front so that it can be split
    // as a date. Month and day are all that is used, and 1988 is a leap year, so "02-29" still
    // makes a real date.
    if (u.birthPublic == 0) birth = "1988-" + birth;
    try {
        const DateParts date = CommonFunc::splitDateTime(birth);
        row.birthday(date.month, date.day, CommonFunc::getServerRequestTime().month() == date.month);
    } catch (const Fault&) {
        // A birthday that cannot be read is left out rather than costing the row.
    }
    if (!own) {
        const auto days = (CommonFunc::getServerRequestTime() - CommonFunc::setDateTime(u.friend_dttm)).days();
        // A start that lies ahead of the server's time counts as 0 days and not as a negative
        // number.
        row.friendDays(T::_("FriendList#1320", std::max(0, days)));
    }
    if (u.proposal_cnt > 0 && u.couple_idx == -1) row.proposals(u.proposal_cnt);
}

void FriendList::OnPageBtn(int direction) {
    playSE("tap");
    CommonFunc::loadScreenIndicator(true);
    // `presentUserID` may still be set, and `setList` would then scroll to that user's row on the
    // new page; 0 makes it start at the top.
    presentUserPage = 0;
    // Adding the total keeps the sum from going negative: from page 0 of 3, going left gives (0 -
    // 1 + 3) % 3 = 2. Without pages the step is skipped, as it would divide by zero.
    if (m_total_pages > 0) m_pageNow = (m_pageNow + direction + m_total_pages) % m_total_pages;
    setList();
}

void FriendList::OnListTapUser(int index) {
    playSE("tap");
    // The card keeps the tapped row with its request, so that a second tap meanwhile cannot mix two users.
    parentBase.openContact(tempFriendUserList.at(index), FriendBase::CardMode::Friend, "FriendList#2903",
                           "FriendList#2906");
}

// Takes over what the user card changed, without a request or a new layout. Both lists are
// updated: the copy for the page on show, the base so that the next sort does not bring the old
// numbers back.
void FriendList::UpdateGoodStatus(const FriendUser& user) {
    const auto update = [&user](std::vector<FriendUser>& list) {
        const auto found = std::ranges::find(list, user.user_id, &FriendUser::user_id);
        if (found == list.end()) return list.end();
        found->goodNum = user.goodNum;
        found->goodStatus = user.goodStatus;
        return found;
    };
    const auto shown = update(tempFriendUserList);
    update(baseFriendUserList);
    if (shown == tempFriendUserList.end() || !isOpen()) return;

    // The place on the page: index 23 on page 2 of 10 rows is row 3. A negative result or one past
    // the drawn rows means that the user is on another page, and there is no label to change.
    const int row = static_cast<int>(shown - tempFriendUserList.begin()) - m_pageNow * rowsPerPage;
    if (row < 0 || row >= std::ssize(myGoodNum)) return;
    if (auto& count = myGoodNum[row]) count->ChangeText(std::to_string(user.goodNum));
    if (!isOwn(user)) {
        if (auto& label = listAvaGoodDisp[row]) {
            label->ChangeText(T::_(user.goodStatus != 0 ? "FriendList#1900(2)" : "FriendList#1900(1)"));
            label->ChangeColor(goodStateColour(user.goodStatus != 0));
        }
        return;
    }
    // The player's own card may have changed the comment: it goes to the player's own record, wherever it stands.
    const UserStatus& player = AppFunc::player();
    for (auto* list : {&baseFriendUserList, &tempFriendUserList}) {
        const auto record = std::ranges::find(*list, player.id, &FriendUser::user_id);
        if (record == list->end()) continue;
        record->comment = player.comment;
        record->commentColor = player.commentColor;
    }
    if (auto& comment = listComment[row]) {
        // The card's form of the comment, not the row's: shorter, larger, in the colour the editor may have changed.
        comment->ChangeFontSize(40);
        comment->wrapped(std::floor(0.3f * AppDefine::DISPLAY_ASP_WIDTH));
        comment->ChangeText(
            cutComment(player.comment.empty() ? AppDefine::DEFAULT_BBSALLTATION() : player.comment, 32));
        // A colour number without an entry leaves the label's colour as it is.
        if (const auto colour = greetingColor(player.commentColor)) comment->ChangeColor(*colour);
    }
}

std::int64_t FriendList::presentWaitMinutes(std::string_view lastPresent, const DateTime& now) {
    const AppDefine::Tunables& rules = AppDefine::tunables();
    // The added minute covers the part of a minute that rounding drops: with 30 seconds left the
    // text says 1 and not 0.
    const DateTime next = CommonFunc::setDateTime(lastPresent).addSeconds(rules.PRESENT_INTERVAL_TIME);
    // Never more than a whole interval, even when the clocks disagree.
    return std::min<std::int64_t>((next - now).totalMinutes() + 1, rules.PRESENT_INTERVAL_MINUTES);
}

void FriendList::OnListPresentIcon(int index) {
    playSE("tap");
    const FriendUser& user = tempFriendUserList.at(index);
    // Set before any way out of the method, so the list comes back to this user even if the offer
    // below is what leads to the present.
    presentUserID = user.user_id;
    AppGameData& game = AppFunc::getGameData();
    // The waiting time between presents counts only while this switch is off; otherwise the
    // present screen opens at once.
    if (!game.m_constData.PRESENT_TICKET_SPEC_ENABLE) {
        game.m_friendPresentStatus = user.presentStatus;
        game.m_presentInterValTime = user.present_dttm;
        if (user.presentStatus == 0) {
            playSE("error");
            showMessage(T::_("FriendList#1971", AppDefine::PRESENT_NAME(),
                             presentWaitMinutes(user.present_dttm, CommonFunc::getServerRequestTime())));
            // The receiver is copied into the action, because the list may be sorted or fetched
            // anew before the player answers the offer.
            parentBase.presentIntervalSend().offer(
                bind([this, receiver = user.getUserStatus()] { openPresent(receiver); }));
            return;
        }
    }
    openPresent(user.getUserStatus());
}

void FriendList::openPresent(const UserStatus& receiver) {
    AppFunc::getGameData().m_friendListPage = m_pageNow;
    parentBase.openPresent(receiver);
}

void FriendList::OnListFountainIcon(int index) {
    const FriendUser& user = tempFriendUserList.at(index);
    parentBase.fountainIconPopup().openFor(user.user_id, user.fountainObjectID, FountainIconPopup::Action::VisitFarm);
}

void FriendList::OnFarm() {
    playSE("tap");
    AppGameData& game = AppFunc::getGameData();
    game.m_selectUserId = AppFunc::player().id;
    game.m_selectFarmType = FarmType::Single;
    CommonFunc::changeScene("MainFarm");
}

void FriendList::OnBBSThread(bool own) {
    playSE("tap");
    AppGameData& game = AppFunc::getGameData();
    game.m_selectUserId = AppFunc::player().id;
    game.m_bbsKind = own ? BBSKind::Normal : BBSKind::All;
    CommonFunc::changeScene("BBS");
}

void FriendList::OnConfirm() {
    playSE("tap");
    parentBase.showPage(FriendKind::ApplyConfirm);
}

void FriendList::OnPropose() {
    playSE("tap");
    // After an answer the proposal page opens on the sent side, where the answer is; otherwise it
    // opens on the received side.
    const bool answered = proposeInfo.proposalStatus == 3 || proposeInfo.proposalStatus == 4;
    AppFunc::getGameData().m_friendPropKind = answered ? FriendPropKind::Apply : FriendPropKind::Request;
    parentBase.showPage(FriendKind::ProposeList);
}

void FriendList::OnLivingChat() {
    playSE("tap");
    AppGameData& game = AppFunc::getGameData();
    game.m_selectUserId = AppFunc::player().id;
    game.m_livingKind = LivingKind::Chat;
    CommonFunc::changeScene("Living");
}

void FriendList::OnSearch() {
    playSE("tap");
    parentBase.showPage(FriendKind::Search);
}

void FriendList::OnSort() {
    playSE("tap");
    parentBase.friendSort().open();
}

void FriendList::OnBoardSort() {
    playSE("tap");
    isBoardSort = !isBoardSort;
    boardSortBtn->ChangeTexture(isBoardSort ? 1 : 0);
    // Lays the list out again in the view that stands, without a request. `FilterSort` and
    // `openPage` build a new view with the button in its first state, which is why they set
    // `isBoardSort` back to false.
    loading_ = start(load(false));
}

void FriendList::OnMaxadd() {
    playSE("tap");
    parentBase.openSlotPurchase();
}

} // namespace grelo
