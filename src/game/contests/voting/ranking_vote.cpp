/*
 * Runs the contest voting page: it loads the entrants or voters for the chosen filter, shows them
 * as a strip of cards and keeps the title, tickets, countdown and buttons in step with them.
 * Header and side buttons change the filter, page or sort order and then call startLoad(), which
 * replaces any load in progress. The load task fetches what that change needs, sorts, waits for
 * downloads and builds the cards last. `lists_` holds the replies and the page number that nearly
 * all the other methods read, while the sort order and contest id come from the shared selection.
 */
#include "game/contests/voting/ranking_vote.h"

#include <algorithm>
#include <cmath>

#include "game/avatar/preview/avatar_scaling_disp.h"
#include "game/avatar/preview/popups.h"
#include "game/contests/ranking_vote_confirm.h"
#include "game/contests/voting/vote_layout.h"
#include "game/contests/voting/vote_search.h"
#include "game/contests/voting/vote_stores.h"
#include "game/contests/voting/yell_words.h"
#include "game/core/anim_control.h"
#include "game/core/dates.h"
#include "game/core/jump.h"
#include "game/core/server_clock.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/data/user_status.h"
#include "game/menu/short_menu_main.h"
#include "game/net/command.h"
#include "game/net/download/download_controller.h"
#include "game/ui/app_manager.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/loading.h"
#include "game/ui/messages.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

using enum VoteFilterKind;
using enum ZazazoEntryUnitKind;

using namespace vote_layout;

constexpr const char* kFireworks = "Animation/ranking_yell_background_0/PrefabAnimation/ranking_yell_background_0";
using namespace vote_stores;

// Null for All, whose title is the contest's own name; setVoteTicketNumText() must not pass that
// null on as a text key.
const char* titleKey(VoteFilterKind filter) {
    switch (filter) {
    case Voted: return "RankingVote#995";
    case Upper: return "RankingVote#986";
    case Friend: return "RankingVote#989";
    case Mypage: return "RankingVote#992";
    case Voter: return "RankingVote#998";
    default: return nullptr;
    }
}

/// The curtain's tint for each list.
Color tintOf(VoteFilterKind filter) {
    switch (filter) {
    case Voted: return Color::fromHex(0xF7A8C8);
    case Upper: return Color::fromHex(0xFFD36B);
    case Friend: return Color::fromHex(0x9FD7A0);
    case Voter: return Color::fromHex(0x9FCDEB);
    default: return Color::fromHex(0xF2785C);
    }
}

// Shows at most two neighbouring units. 93,784 seconds are 1 day, 2 hours, 3 minutes and 4
// seconds, and show as days and hours; 7,384 seconds show as 2 hours and 3 minutes. A finish in
// the past counts as 0.
std::string countdown(DateTime finish, DateTime now) {
    const std::int64_t span = std::max<std::int64_t>((finish - now).totalSeconds, 0);
    const std::int64_t days = span / 86400;
    const std::int64_t hours = span % 86400 / 3600;
    const std::int64_t minutes = span % 3600 / 60;
    const std::int64_t seconds = span % 60;
    // A zero in the smaller unit is left out: exactly 2 days shows the days alone.
    if (days >= 1) return T::_("RankingVote#1022", days) + (hours >= 1 ? T::_("RankingVote#1024", hours) : "");
    if (hours >= 1) return T::_("RankingVote#1029", hours) + (minutes >= 1 ? T::_("RankingVote#1031", minutes) : "");
    if (minutes > 0 || seconds > 0) {
        return T::_("RankingVote#1049", (minutes >= 1 ? T::_("RankingVote#1045", minutes) : "") +
                                            (seconds >= 1 ? T::_("RankingVote#1047", seconds) : ""));
    }
    // Reached only at exactly 0 seconds, which has a wording of its own.
    return T::_("RankingVote#1049", T::_("RankingVote#1040"));
}

} // namespace

RankingVote::RankingVote(RankingScene& root, Host host) : root_(root), host_(std::move(host)) {}

Callback<int> RankingVote::voteHandler() {
    return bind([this](int target) {
        // Stored first, because the call below takes no argument to carry the target.
        voteTargetId = target;
        getServerVoteUser();
    });
}

Callback<const std::string&, const std::string&> RankingVote::searchHandler() {
    return bind(&RankingVote::getServerVoteUserSearch);
}

/// The root has made its pop-ups by the time the scene's first frame starts its screens.
void RankingVote::onStart() {
    confirmSingle_ = root_.rankVoteConfirm;
    confirmCouple_ = root_.rankVoteConfirmCouple;
    search_ = root_.rankVoteSearchUser;
    // Made here and not in the constructor, so reload() and onClosed() test `words_` before using
    // it.
    words_ = node().add<YellWords>();
    touchChecker_ = node().add<TouchChecker>();
    scalingDisp_ = node().add<AvatarScalingDisp>();
    scalingDisp_->SetInfo("PopupCamera", *touchChecker_);
}

RankingVote::~RankingVote() = default;

// Opening and loading

void RankingVote::openPage() {
    open();
    if (root_.shortMenu) root_.shortMenu->shortMenuActive(true);
    startLoad(Load::Everything);
}

void RankingVote::reload() {
    if (words_) words_->reset();
    startLoad(Load::Everything);
}

void RankingVote::requestFriendList() {
    startLoad(Load::FriendsThenList);
}

// The old task is stopped before anything else, so two loads never fill `lists_` at once, and a
// closed page still has its load cancelled. The indicator goes on here and off at the end of
// load().
void RankingVote::startLoad(Load what) {
    loading_.stop();
    if (!isOpen()) return;
    CommonFunc::loadScreenIndicator(true);
    loading_ = start(load(what));
}

// Each kind of load enters the same chain at a later point: Everything runs all of it,
// FriendsThenList skips the catalogue, List skips the friends too, and Rebuild sends none of these
// requests and works on the lists already held.
Task RankingVote::load(Load what) {
    if (what == Load::Everything) {
        // The screen shows nothing of the rankings: the reply only keeps the catalogue fresh.
        co_await command("ranking.list").keepOverlay().otherwise(T::_("RankingVote#3595"), [] {
            RankingScene::restart();
        });
    }
    if (what == Load::Everything || what == Load::FriendsThenList) {
        // Emptied before the request, so a reply without "friends" leaves no friends from an
        // earlier load.
        baseFriendUserList.clear();
        getRequestFriendList(
            co_await command("friend.list").keepOverlay().otherwise(T::_("RankingVote#4392"), goTo("Title")));
    }
    if (what != Load::Rebuild) co_await loadList();
    // Sorting comes before the resources and the cards, which therefore see the final order.
    // setList() waits for the downloads, and the mask and indicator go only after the cards stand.
    lists_.sort(voteFilterKind, selection().m_sortVoteList);
    entryResource();
    co_await downloads().getDLData();
    setList();
    appManager().loadMaskActive(false);
    CommonFunc::loadScreenIndicator(false);
}

// Voters come from the server one page at a time and already sorted, so page and sort order go
// with the request. The other filters send neither; their pages are turned on the client.
Task RankingVote::loadList() {
    const int id = selection().m_zazazoId;
    if (voteFilterKind == Voter) {
        const Action back = [] { RankingScene::restart(); };
        // Both lists are emptied before the request, so the previous page's voters are gone while
        // the new page is on its way.
        lists_.users.clear();
        lists_.shownUsers.clear();
        getRequestVoter(co_await command("contest.get_voter",
                                         {{"id", id}, {"p", lists_.page}, {"sort_kind", selection().m_sortVoteList}})
                            .refusal(-3, T::_("RankingVote#4297"), back)
                            .refusal(-2, T::_("RankingVote#4294"), back)
                            .refusal(-1, T::_("RankingVote#4291"), back)
                            .onRefusal([back](const Json& refused) {
                                showError(T::_("RankingVote#4300", refused["res_code"].asInt(0)), back);
                            })
                            .whenRefused(bind([this] { lists_.clearForReply(); })));
        co_return;
    }
    const Action back = [] { RankingScene::restart(); };
    // The filter's numeric value goes to the server, so reordering VoteFilterKind would change
    // which list is asked for.
    Command request = command("contest.get_entrant", {{"id", id}, {"disp", static_cast<int>(voteFilterKind)}});
    const char* keys[] = {"RankingVote#3742", "RankingVote#3745", "RankingVote#3748", "RankingVote#3751",
                          "RankingVote#3754", "RankingVote#3757", "RankingVote#3760"};
    // Codes count from 1 and the array from 0: code 1 takes the first key, code 7 the last. A new
    // key needs the loop's bound raised with it.
    for (int code = 1; code <= 7; ++code) request.refusal(code, T::_(keys[code - 1]), back);
    // Code 8 is no error to report: it leads to the standings through onContestOver().
    getRequestVoteEntrant(co_await request.onRefusal(8, bind(&RankingVote::onContestOver))
                              .otherwise(T::_("RankingVote#3763"), back)
                              .whenRefused(bind([this] { lists_.clearForReply(); })));
}

// A missing "status" leaves the old one in place, but the divorce data is cleared first, so a
// reply without it means there is none.
void RankingVote::getRequestFriendList(const Json& reply) {
    AppUserData& player = AppFunc::getUserData();
    if (const Json status = reply["status"]) player.setFriendStatus(status);
    if (const Json friends = reply["friends"]) setFriendUsers(baseFriendUserList, friends);
    player.m_divorce.clear();
    if (const Json divorce = reply["divorce"]) setDivorceInfo(player.m_divorce, divorce);
}

void RankingVote::getRequestVoteEntrant(const Json& reply) {
    UserStatus& player = me();
    lists_.readEntrants(reply, false, player.id, player.coupleIdx);
    // The outfit goes into the shared player data, where OnVoteEntry() later reads its series to
    // name the set.
    if (const Json outfit = reply["avatar"]) setWearAvatar(AppFunc::getUserData().m_wearAvatar, outfit);
    // Written only when the lists hold a partner id; otherwise the player's known partner stays.
    if (lists_.partnerId) player.partnerUserId = *lists_.partnerId;
}

void RankingVote::getRequestVoter(const Json& reply) {
    lists_.readVoters(reply);
}

/// The contest is over: its standings instead.
void RankingVote::onContestOver(const Json&) {
    lists_.clearForReply();
    // Stopped before the change of screen, so the load does not go on to build cards for a page
    // being left.
    loading_.stop();
    if (search_ && search_->isOpen()) search_->setActive(false);
    root_.openStandings(RankingRankTabKind::Own);
}

// The view

void RankingVote::InitView(const View& view) {
    // The layout is in units from the screen's lower left corner.
    const Vec2 origin = view.box().min();
    // Shifts an area from the layout's corner to the view's. With the lower left corner at (-480,
    // -320), the area at (12, 547) lands at (-468, 227), its size unchanged.
    const auto placed = [origin](Rect area) {
        return Rect{area.x + origin.x, area.y + origin.y, area.width, area.height};
    };
    panel_ = placed(kPanel);
    strip_ = placed(kStrip);
    const auto point = [origin](float x, float y) { return Vec2{x + origin.x, y + origin.y}; };
    // Each time the view is built the page starts again on the full list, with no vote target and
    // no cards from the previous view.
    voteFilterKind = All;
    voteTargetId = 0;
    cards_.clear();
    const bool super = selection().m_rankingRSKind == RankingRSKind::Super;
    view.picture("backdrop", "window_vote_bg").at(0.5f, 0.5f);
    background = view.frame("background", super ? "window_supercontest" : "window_042", panel_);
    curtainUp = view.frame("curtainUp", "parts_092", Rect{panel_.x + 60, panel_.yMax() - 14, panel_.width - 120, 18});
    curtainLeft = view.picture("curtainLeft", "parts_093").atPoint({panel_.x + 30, panel_.yMax() - 4});
    curtainRight =
        view.picture("curtainRight", "parts_093").atPoint({panel_.xMax() - 30, panel_.yMax() - 4}).scaled(-1, 1);

    // On the panel's left edge, level with the foot of a single card; it crosses the panel, behind the cards, as the
    // strip goes by.
    scrollBarList =
        view.picture("scrollBarList", "scrollMark").atPoint({panel_.x, panel_.centre().y - kSingleHeight / 2}).hidden();
    list_ = view.add<Scroller>("List", ScrollerStyle{.area = strip_, .axis = Axis::Horizontal, .marks = false});
    // Both depend on the offset: the side marks on how much is hidden at each end, the bar on how
    // far the strip has moved.
    list_->onScroll = bind([this] {
        pageBtnShow();
        moveScrollBar();
    });
    // White as on every contest's panel; the outline keeps it from vanishing on our light paper.
    explainListText = view.text("explainListText", "", 56)
                          .outlined(Palette::outline)
                          .colored(Palette::white)
                          .atPoint(strip_.centre());
    scrollLeftMark = view.button("scrollLeftMark", "parts_002", bind(&RankingVote::OnPageBtn, 0)).scaled(2).hidden();
    scrollLeftMark->atPoint(
        {panel_.x + scrollLeftMark->width() / 2, panel_.centre().y - 0.3f * scrollLeftMark->height()});
    scrollRightMark =
        view.button("scrollRightMark", "parts_002", bind(&RankingVote::OnPageBtn, 1)).scaled(-2, 2).hidden();
    // This mark is the left one mirrored by a negative x scale. std::abs() keeps the half width
    // positive, so the mark is always inset from the right edge and not pushed beyond it.
    scrollRightMark->atPoint(
        {panel_.xMax() - std::abs(scrollRightMark->width()) / 2, panel_.centre().y - 0.3f * scrollRightMark->height()});
    fireWorks = AnimControl::InstantiateAnimation(kFireworks, view.node());
    view.within(strip_).adopt(fireWorks->node()).name = "fireWorks";
    fireWorks->node().setActive(false);

    // The head: the title and tickets, the time left, and the buttons along the top. It stays above the ticket
    // offer's window, whose top edge stands 95 units below the screen's.
    view.frame("voteNumBG", "parts_069", placed(Rect{12, 547, 330, 91}));
    voteNumText0 = view.text("voteNumText0", "", 50).atPoint(point(177, 621)).fitted(300).verbatim().bold();
    voteNumText1 = view.text("voteNumText1", "", 50).atPoint(point(177, 596)).fitted(300);
    view.frame("voteTimeBG", "parts_087", placed(Rect{24, 551, 306, 30}));
    voteTimeText = view.text("voteTimeText", "", 50).atPoint(point(177, 566)).fitted(290);

    backBtn = view.button("backBtn", "button_332", bind(&RankingVote::OnList)).at(1, 1, Anchor::UpperRight);
    backBtn->moved(-8, -6);
    rankBtn = view.button("rankBtn", "button_371", bind(&RankingVote::OnRank)).leftOf(*backBtn, 8);
    searchBtn = view.button("searchBtn", "button_219", bind(&RankingVote::OnSearch)).leftOf(*rankBtn, 8);
    updateBtn = view.button("updateBtn", "button_055", bind(&RankingVote::OnUpdate)).leftOf(*searchBtn, 8);
    // Shares the place of the update button; setFilterChangeImage() shows one of the two at a
    // time.
    sortBtn = view.button("sortBtn", "button_s_sort_login", bind(&RankingVote::OnSort)).on(*updateBtn);

    // The sides: entry and skip at the left, the lists at both sides.
    entryBtn = view.button("entryBtn", "button_214", bind(&RankingVote::OnVoteEntry)).at(0, 0.33f, Anchor::MiddleLeft);
    entryBtn->moved(6, 0);
    skipBtn = view.button("skipBtn", "button_421", bind([this] {
                              words_->OnWordSkip();
                              skipBtn->hide();
                          }))
                  .at(0, 0.22f, Anchor::MiddleLeft)
                  .moved(6, 0)
                  .hidden();
    votedChangeBtn = view.button("votedChangeBtn", "button_336", bind(&RankingVote::OnEntryList, Voted))
                         .at(0, 0.725f, Anchor::MiddleLeft)
                         .moved(6, 0);
    voterBtn = view.button("voterBtn", "button_cnt_004", bind(&RankingVote::OnEntryList, Voter))
                   .at(0, 0.6f, Anchor::MiddleLeft)
                   .moved(6, 0);
    allEntryBtn = view.button("allEntryBtn", "button_cnt_001", bind(&RankingVote::OnEntryList, All))
                      .at(1, 0.75f, Anchor::MiddleRight)
                      .moved(-6, 0);
    // The list buttons are drawn low enough for the second slot to clear the first.
    const float allHeight = allEntryBtn->height();
    upperEntryBtn = view.button("upperEntryBtn", "button_cnt_003", bind(&RankingVote::OnEntryList, Upper))
                        .at(1, 0.6f, Anchor::MiddleRight)
                        .moved(-6, allHeight / 1.2f);
    // Starts on the same spot as the upper button; setVoteFilterRightBtn() then moves the buttons
    // into separate slots.
    friendEntryBtn =
        view.button("friendEntryBtn", "button_cnt_002", bind(&RankingVote::OnEntryList, Friend)).on(*upperEntryBtn);
    myPageBtn = view.button("myPageBtn", "button_420", bind(&RankingVote::OnEntryList, Mypage))
                    .on(*upperEntryBtn)
                    .moved(0, -1.1f * allHeight);
    // Read after the moves above, so the slots hold the final heights. setVoteFilterRightBtn()
    // hands out these three and changes y alone.
    filterSlots_ = {allEntryBtn->node().position.y, upperEntryBtn->node().position.y, myPageBtn->node().position.y};
    for (GUI3DTextureBase* button : {updateBtn.get(), sortBtn.get(), searchBtn.get(), rankBtn.get(), backBtn.get(),
                                     entryBtn.get(), allEntryBtn.get(), upperEntryBtn.get(), friendEntryBtn.get(),
                                     myPageBtn.get(), votedChangeBtn.get(), voterBtn.get()}) {
        // Everything starts hidden until setFilterChangeImage() shows what the filter and the
        // player's entry allow.
        button->sound("tap").hide();
    }
    skipBtn->sound("tap");
    firstTime = true;
    previousTime.clear();
}

// The load is stopped first, so it cannot add cards after they have been cleared.
void RankingVote::onClosed() {
    loading_.stop();
    cards_.clear();
    if (words_) words_->reset();
    if (couplePreview_) couplePreview_->Destroy();
}

// A card without a jump has nothing to move, hence the test. The countdown is checked at each step
// but rewritten only when its text changes.
void RankingVote::onStep() {
    if (!isOpen()) return;
    for (const Card& card : cards_) {
        if (card.jump) card.jump->updateJump();
    }
    UpdateRankingTimer();
}

// Works from the general to the particular: a common set of buttons, then those for a player who
// has entered, then the exceptions of the current filter. The last switch must stay last: for an
// entered player on the Voter list, `voterBtn` is first shown and then hidden again.
void RankingVote::setFilterChangeImage() {
    for (GUI3DTextureBase* hidden : {updateBtn.get(), sortBtn.get(), myPageBtn.get(), voterBtn.get()}) hidden->hide();
    for (GUI3DTextureBase* shown : {backBtn.get(), rankBtn.get(), searchBtn.get(), entryBtn.get(), allEntryBtn.get(),
                                    upperEntryBtn.get(), friendEntryBtn.get(), votedChangeBtn.get()}) {
        shown->show();
    }
    if (lists_.isEntry) {
        voterBtn->show();
        myPageBtn->show(!lists_.isMascot());
    }
    // These three lists can be sorted, so they offer the sort button where the others offer a
    // refresh.
    const bool sorts = voteFilterKind == Voted || voteFilterKind == Friend || voteFilterKind == Voter;
    updateBtn->show(!sorts);
    sortBtn->show(sorts);
    switch (voteFilterKind) {
    case All: allEntryBtn->hide(); break;
    case Voted:
        votedChangeBtn->hide();
        friendEntryBtn->hide();
        break;
    case Upper: upperEntryBtn->hide(); break;
    case Friend: friendEntryBtn->hide(); break;
    case Mypage: myPageBtn->hide(); break;
    case Voter:
        voterBtn->hide();
        friendEntryBtn->hide();
        break;
    }
    for (GUI3DTextureBase* curtain : {&*curtainUp, &*curtainLeft, &*curtainRight})
        curtain->tinted(tintOf(voteFilterKind));
}

// Fills the three slots from the top with the lists other than the current one, so no gap is left
// where the hidden button stood.
void RankingVote::setVoteFilterRightBtn() {
    const auto place = [this](GUI3DTextureBase& button, int slot) {
        button.node().position.y = filterSlots_.at(static_cast<std::size_t>(slot));
    };
    switch (voteFilterKind) {
    case All:
        place(*upperEntryBtn, 0);
        place(*friendEntryBtn, 1);
        place(*myPageBtn, 2);
        break;
    case Upper:
        place(*allEntryBtn, 0);
        place(*friendEntryBtn, 1);
        place(*myPageBtn, 2);
        break;
    // setFilterChangeImage() hides the friend button for all three, so it gets no slot here.
    case Voted:
    case Friend:
    case Voter:
        place(*allEntryBtn, 0);
        place(*upperEntryBtn, 1);
        place(*myPageBtn, 2);
        break;
    case Mypage:
        place(*allEntryBtn, 0);
        place(*upperEntryBtn, 1);
        place(*friendEntryBtn, 2);
        break;
    }
}

// Any count below 1 gets the wording for no tickets, so a negative number is not shown.
void RankingVote::setVoteTicketNumText() {
    voteNumText1->ChangeText(lists_.ticketNum < 1 ? T::_("RankingVote#977")
                                                  : T::_("RankingVote#973", lists_.ticketNum));
    const char* key = titleKey(voteFilterKind);
    voteNumText0->ChangeText(voteFilterKind == All      ? lists_.zazazoInfo.name
                             : voteFilterKind == Mypage ? T::_(key, me().name)
                                                        : T::_(key));
    // Makes the timer write its text even if it equals the last one, so the line is filled as soon
    // as the header is.
    firstTime = true;
    UpdateRankingTimer();
}

// Safe to call at every step: the text is set only when it differs from `previousTime` or when
// `firstTime` asks for it.
void RankingVote::UpdateRankingTimer() {
    if (!voteTimeText) return;
    // A contest whose end cannot be read shows no time left.
    const auto end = CommonFunc::trySplitDateTime(lists_.zazazoInfo.edDttm);
    if (!end) return voteTimeText->ChangeText("");
    const DateTime finish(*end);
    const DateTime now = serverClock().m_localDttm();
    // While `firstTime` is set the countdown is used even for a finish already past, where it
    // gives its zero wording; the next call replaces that with the closing text.
    const std::string text = finish > now || firstTime ? countdown(finish, now) : T::_("RankingVote#1013");
    if (text == previousTime && !firstTime) return;
    previousTime = text;
    voteTimeText->ChangeText(text);
    firstTime = false;
}

// An entered player sees another picture in the same place, with neither action nor sound. The
// action is bound again in the other branch, since the same button serves both states.
void RankingVote::setVoteEntryBtn() {
    if (lists_.isEntry) {
        entryBtn->changeFaces("button_218");
        entryBtn->setAction({});
        entryBtn->silent();
    } else {
        entryBtn->changeFaces("button_214");
        entryBtn->setAction(bind(&RankingVote::OnVoteEntry));
        entryBtn->sound("tap");
    }
    const ZazazoInfo& contest = lists_.zazazoInfo;
    const bool open = CommonFunc::checkPeriodDttmStEd(contest.entryStDttm, contest.entryEdDttm);
    // A `coupleIdx` of -1 means the player has no partner, and a contest for couples then offers
    // no entry.
    const bool unmarried = contest.entryUnit == Couple && me().coupleIdx == -1;
    entryBtn->show(open && !unmarried);
}

// Must run after setFilterChangeImage(), which shows several of the buttons hidden here. Other
// contests are left untouched.
void RankingVote::setButtonActiveOnMascotContest() {
    if (!lists_.isMascot()) return;
    entryBtn->show(lists_.user_status == 2);
    for (GUI3DTextureBase* hidden : {searchBtn.get(), friendEntryBtn.get(), votedChangeBtn.get(), voterBtn.get()})
        hidden->hide();
}

// A hidden button is skipped, so its picture follows the order only if the button has been shown
// before this call.
void RankingVote::setSortBtn() {
    if (!sortBtn->isShown()) return;
    sortBtn->changeFaces(selection().m_sortVoteList == SortKind::Friendship ? "button_s_sort_likability"
                                                                            : "button_s_sort_login");
}

// Header buttons

void RankingVote::OnList() {
    loading_.stop();
    root_.switchTo(RankingKind::List);
}

void RankingVote::OnRank() {
    loading_.stop();
    // A mascot contest opens on the high scores, other contests on the player's own standing.
    const RankingRankTabKind tab = lists_.isMascot() ? RankingRankTabKind::High : RankingRankTabKind::Own;
    root_.openStandings(tab);
}

void RankingVote::OnUpdate() {
    reload();
}

void RankingVote::OnSearch() {
    search_->open();
}

void RankingVote::OnEntryList(VoteFilterKind filter) {
    // The page number belongs to the list being left; page 3 of one list may not exist in the
    // next.
    lists_.page = 0;
    voteFilterKind = filter;
    reload();
}

// Voters are sorted by the server, so a new order needs a new request, and the other lists are
// sorted again on the client. Both return to page 0, as the new order puts other cards on the
// current page.
void RankingVote::OnSort() {
    SortKind& order = selection().m_sortVoteList;
    order = order == SortKind::Login ? SortKind::Friendship : SortKind::Login;
    lists_.page = 0;
    startLoad(voteFilterKind == Voter ? Load::List : Load::Rebuild);
}

// Names the outfit after the worn series with the highest `atr`. On a tie the later one wins:
// values 3, 5, 5 pick the third. An outfit without series gives an empty name.
void RankingVote::OnVoteEntry() {
    AppGameData& game = AppFunc::getGameData();
    const AppAvatarSeries* best = nullptr;
    const std::vector<int>& series = AppFunc::getUserData().m_wearAvatar.seriesIds;
    for (const int id : series) {
        const AppAvatarSeries& found = game.getAvatarSeriesData(id);
        if (!best || found.atr >= best->atr) best = &found;
    }
    std::string setName = best ? best->name : "";
    // With more than one series worn, the best one's name is set into a wording for mixed outfits.
    if (series.size() > 1) setName = T::_("RankingVote#2976", setName);
    const int itemId = lists_.zazazoInfo.entryItemId;
    host_.openEntry({.contest = lists_.zazazoInfo,
                     .atrNum = lists_.atrNum,
                     .entryItemName = itemId > 0 ? game.getAvatarData(itemId).name : "",
                     .setName = setName,
                     .entered = bind([this] {
                         // The flag comes first, because the methods after it read it to choose
                         // the button's picture and the extra buttons.
                         lists_.isEntry = true;
                         setVoteEntryBtn();
                         setFilterChangeImage();
                         setButtonActiveOnMascotContest();
                     })});
}

// Pages

void RankingVote::OnPageBtn(int forward) {
    playSE("tap");
    // The full list has no pages to turn, so the tap ends with the sound.
    if (voteFilterKind == All) return;
    const int size = lists_.listUnitKind == Couple ? CONTEST_COUPLE_LIST_MAX : CONTEST_USER_LIST_MAX;
    const int length = static_cast<int>(lists_.listUnitKind == Couple ? lists_.couples.size() : lists_.users.size());
    const bool server = voteFilterKind == Voter;
    int& page = lists_.page;
    if (forward) {
        // `page` counts from 0. If a page held 20 cards, 45 entrants would fill pages 0 to 2: from
        // page 1, 2 * 20 is below 45 and the page turns; from page 2, 3 * 20 is not, and it stays.
        // Voters go by the server's page count, since only one page of them is held here.
        if (server ? page + 1 >= lists_.total_pages : (page + 1) * size >= length) return;
        ++page;
    } else {
        if (page < 1) return;
        --page;
    }
    // A page of voters has to be fetched, while the other lists are already complete and only need
    // new cards.
    startLoad(server ? Load::List : Load::Rebuild);
}

// Maps the strip's offset to the panel's width: on a panel 600 wide with an overflow of 1200, an
// offset of 300 puts the bar 150 from the left edge. When all cards fit, the overflow is 0, so the
// bar is hidden and the division skipped.
void RankingVote::moveScrollBar() {
    const float overflow = list_ ? list_->maxOffset() : 0;
    scrollBarList->show(!cards_.empty() && overflow > 0);
    const float travelled = overflow > 0 ? list_->offset() * panel_.width / overflow : 0;
    scrollBarList->atPoint({panel_.x + travelled, panel_.centre().y - kSingleHeight / 2});
}

void RankingVote::pageBtnShow() {
    if (!list_ || cards_.empty()) {
        // A page without cards still offers the way back to the page before it.
        scrollLeftMark->show(lists_.page > 0 && voteFilterKind != All);
        scrollRightMark->hide();
        return;
    }
    const float offset = list_->offset();
    // A mark appears only once enough of the strip is hidden. With a share of 0.5 and cards 200
    // wide, 99 hidden units show no mark and 100 do.
    const float slack = kMarkShare * cardWidth_;
    const int size = lists_.listUnitKind == Couple ? CONTEST_COUPLE_LIST_MAX : CONTEST_USER_LIST_MAX;
    const int length = static_cast<int>(lists_.listUnitKind == Couple ? lists_.couples.size() : lists_.users.size());
    const bool hiddenLeft = offset >= slack;
    const bool hiddenRight = list_->maxOffset() - offset >= slack;
    bool morePages = false;
    // The same limits as in OnPageBtn(), so the right mark is offered for a further page exactly
    // when a tap could turn to it.
    if (voteFilterKind == Voter)
        morePages = lists_.page + 1 < lists_.total_pages;
    else if (voteFilterKind != All)
        morePages = (lists_.page + 1) * size < length;
    // Either reason is enough: cards hidden on that side of the strip, or an earlier page to
    // return to.
    scrollLeftMark->show(hiddenLeft || (voteFilterKind != All && lists_.page > 0));
    scrollRightMark->show(hiddenRight || morePages);
}

} // namespace grelo
