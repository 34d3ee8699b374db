#include "game/contests/voting/ranking_vote.h"

#include <algorithm>

#include "game/avatar/avatar_dl_finish.h"
#include "game/avatar/preview/avatar_scaling_disp.h"
#include "game/avatar/preview/popups.h"
#include "game/contests/contest_config.h"
#include "game/contests/contest_vote_effect.h"
#include "game/contests/ranking_vote_confirm.h"
#include "game/contests/voting/vote_search.h"
#include "game/contests/voting/yell_words.h"
#include "game/contests/yell_confirm.h"
#include "game/core/anim_control.h"
#include "game/core/dates.h"
#include "game/core/define_names.h"
#include "game/core/jump.h"
#include "game/core/lamp.h"
#include "game/core/server_clock.h"
#include "game/core/staging_player.h"
#include "game/core/text.h"
#include "game/core/tunables.h"
#include "game/couple/marriage_level_up_pop.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/data/reading.h"
#include "game/data/user_status.h"
#include "game/friends/card/user_card.h"
#include "game/menu/short_menu_main.h"
#include "game/net/command.h"
#include "game/ui/app_manager.h"
#include "game/ui/item_animations.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/loading.h"
#include "game/ui/messages.h"
#include "game/ui/return_win.h"
#include "game/ui/scene_switch.h"
#include "game/ui/sex_colors.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

using enum VoteFilterKind;
using enum ZazazoEntryUnitKind;

// The screen, in design units: the panel, and inside it the strip.
constexpr Rect kPanel{142, 84, 852, 428};
constexpr Rect kStrip{158, 90, 820, 416};
constexpr float kSingleHeight = 0.645f * kPanel.height;
constexpr float kSingleWidth = kSingleHeight * 156 / 175;
constexpr float kSingleGap = 0.2f;
constexpr float kCoupleHeight = 0.690198f * kPanel.height;
constexpr float kCoupleWidth = kCoupleHeight * 560 / 320;
constexpr float kCoupleGap = 0.05f;
/// The card's buttons, beside each other under a card.
constexpr float kButtonScale = 0.72f;
constexpr const char* kFireworks = "Animation/ranking_yell_background_0/PrefabAnimation/ranking_yell_background_0";
constexpr float kSingleAnimationScale = 0.3f;
constexpr float kCoupleAnimationScale = 0.27f;
/// A mark tells of a card once this much of it lies beyond an edge.
constexpr float kMarkShare = 0.3f;

SelectionState& selection() {
    return AppFunc::getGameData();
}

UserStatus& me() {
    return AppFunc::getUserData().m_user;
}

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

const char* emptyKey(VoteFilterKind filter) {
    switch (filter) {
    case All: return "RankingVote#1465";
    case Voted: return "RankingVote#1477";
    case Upper: return "RankingVote#1468";
    case Friend: return "RankingVote#1471";
    case Mypage: return "RankingVote#1474";
    case Voter: return "RankingVote#1480";
    }
    return "RankingVote#1465";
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

std::string countdown(DateTime finish, DateTime now) {
    const std::int64_t span = std::max<std::int64_t>((finish - now).totalSeconds, 0);
    const std::int64_t days = span / 86400;
    const std::int64_t hours = span % 86400 / 3600;
    const std::int64_t minutes = span % 3600 / 60;
    const std::int64_t seconds = span % 60;
    if (days >= 1) return T::_("RankingVote#1022", days) + (hours >= 1 ? T::_("RankingVote#1024", hours) : "");
    if (hours >= 1) return T::_("RankingVote#1029", hours) + (minutes >= 1 ? T::_("RankingVote#1031", minutes) : "");
    if (minutes > 0 || seconds > 0) {
        return T::_("RankingVote#1049", (minutes >= 1 ? T::_("RankingVote#1045", minutes) : "") +
                                            (seconds >= 1 ? T::_("RankingVote#1047", seconds) : ""));
    }
    return T::_("RankingVote#1049", T::_("RankingVote#1040"));
}

} // namespace

RankingVote::RankingVote(RankingScene& root, Host host) : root_(root), host_(std::move(host)) {}

/// The pop-ups stand in front of every screen of the scene, which is there once the screens are made.
void RankingVote::onStart() {
    const Callback<int> vote = bind([this](int target) {
        voteTargetId = target;
        getServerVoteUser();
    });
    Node& popups = root_.popups();
    confirmSingle_ = popups.spawn<RankingVoteConfirm>("RankingVoteConfirm", Single, vote);
    confirmCouple_ = popups.spawn<RankingVoteConfirm>("RankingVoteConfirmCouple", Couple, vote);
    search_ = popups.spawn<RankingVoteSearchUser>("RankingVoteSearchUser", bind(&RankingVote::getServerVoteUserSearch));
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

void RankingVote::startLoad(Load what) {
    loading_.stop();
    if (!isOpen()) return;
    CommonFunc::loadScreenIndicator(true);
    loading_ = start(load(what));
}

Task RankingVote::load(Load what) {
    if (what == Load::Everything) {
        // The screen shows nothing of the rankings: the reply only keeps the catalogue fresh.
        co_await command("ranking.list").keepOverlay().otherwise(T::_("RankingVote#3595"), [] {
            RankingScene::restart();
        });
    }
    if (what == Load::Everything || what == Load::FriendsThenList) {
        baseFriendUserList.clear();
        getRequestFriendList(
            co_await command("friend.list").keepOverlay().otherwise(T::_("RankingVote#4392"), goTo("Title")));
    }
    if (what != Load::Rebuild) co_await loadList();
    lists_.sort(voteFilterKind, selection().m_sortVoteList);
    setList();
    appManager().loadMaskActive(false);
    CommonFunc::loadScreenIndicator(false);
}

Task RankingVote::loadList() {
    const int id = selection().m_zazazoId;
    if (voteFilterKind == Voter) {
        const Action back = [] { RankingScene::restart(); };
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
    Command request = command("contest.get_entrant", {{"id", id}, {"disp", static_cast<int>(voteFilterKind)}});
    const char* keys[] = {"RankingVote#3742", "RankingVote#3745", "RankingVote#3748", "RankingVote#3751",
                          "RankingVote#3754", "RankingVote#3757", "RankingVote#3760"};
    for (int code = 1; code <= 7; ++code) request.refusal(code, T::_(keys[code - 1]), back);
    getRequestVoteEntrant(co_await request.onRefusal(8, bind(&RankingVote::onContestOver))
                              .otherwise(T::_("RankingVote#3763"), back)
                              .whenRefused(bind([this] { lists_.clearForReply(); })));
}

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
    if (const Json outfit = reply["avatar"]) setWearAvatar(AppFunc::getUserData().m_wearAvatar, outfit);
    if (lists_.partnerId) player.partnerUserId = *lists_.partnerId;
}

void RankingVote::getRequestVoter(const Json& reply) {
    lists_.readVoters(reply);
}

/// The contest is over: its standings instead.
void RankingVote::onContestOver(const Json&) {
    lists_.clearForReply();
    loading_.stop();
    if (search_ && search_->isOpen()) search_->setActive(false);
    root_.openStandings(RankingRankTabKind::Own);
}

// The view

void RankingVote::InitView(const View& view) {
    // The layout is in units from the screen's lower left corner.
    const Vec2 origin = view.box().min();
    const auto placed = [origin](Rect area) {
        return Rect{area.x + origin.x, area.y + origin.y, area.width, area.height};
    };
    panel_ = placed(kPanel);
    strip_ = placed(kStrip);
    const auto point = [origin](float x, float y) { return Vec2{x + origin.x, y + origin.y}; };
    voteFilterKind = All;
    voteTargetId = 0;
    cards_.clear();
    const bool super = selection().m_rankingRSKind == RankingRSKind::Super;
    view.picture("backdrop", "window_vote_bg").at(0.5f, 0.5f);
    background = view.frame("background", super ? "window_supercontest" : "window_042", panel_);
    curtainUp = view.frame("curtainUp", "parts_092", Rect{panel_.x + 60, panel_.yMax() - 14, panel_.width - 120, 18});
    view.picture("curtainLeft", "parts_093").atPoint({panel_.x + 30, panel_.yMax() - 4});
    view.picture("curtainRight", "parts_093").atPoint({panel_.xMax() - 30, panel_.yMax() - 4}).scaled(-1, 1);

    list_ = view.add<Scroller>("List", ScrollerStyle{.area = strip_, .axis = Axis::Horizontal, .marks = false});
    list_->onScroll = bind(&RankingVote::pageBtnShow);
    explainListText = view.text("explainListText", "", 56).atPoint(strip_.centre()).colored(Palette::faint);
    scrollLeftMark = view.button("scrollLeftMark", "parts_002", bind(&RankingVote::OnPageBtn, 0))
                         .atPoint({panel_.x + 26, panel_.centre().y - 30})
                         .scaled(1.5f)
                         .hidden();
    scrollRightMark = view.button("scrollRightMark", "parts_002", bind(&RankingVote::OnPageBtn, 1))
                          .atPoint({panel_.xMax() - 26, panel_.centre().y - 30})
                          .scaled(-1.5f, 1.5f)
                          .hidden();
    fireWorks = AnimControl::InstantiateAnimation(kFireworks, view.node());
    view.within(strip_).adopt(fireWorks->node()).name = "fireWorks";
    fireWorks->node().setActive(false);

    // The head: the title and tickets, the time left, and the buttons along the top.
    view.frame("voteNumBG", "parts_069", placed(Rect{12, 518, 330, 116}));
    voteNumText0 = view.text("voteNumText0", "", 40).atPoint(point(177, 610)).fitted(300).verbatim().bold();
    voteNumText1 = view.text("voteNumText1", "", 38).atPoint(point(177, 578)).fitted(300);
    view.frame("voteTimeBG", "parts_087", placed(Rect{24, 526, 306, 36}));
    voteTimeText = view.text("voteTimeText", "", 34).atPoint(point(177, 544)).fitted(290);

    backBtn = view.button("backBtn", "button_332", bind(&RankingVote::OnList)).at(1, 1, Anchor::UpperRight);
    backBtn->moved(-8, -6);
    rankBtn = view.button("rankBtn", "button_371", bind(&RankingVote::OnRank)).leftOf(*backBtn, 8);
    searchBtn = view.button("searchBtn", "button_219", bind(&RankingVote::OnSearch)).leftOf(*rankBtn, 8);
    updateBtn = view.button("updateBtn", "button_055", bind(&RankingVote::OnUpdate)).leftOf(*searchBtn, 8);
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
    const float step = 1.15f * allEntryBtn->height();
    upperEntryBtn = view.button("upperEntryBtn", "button_cnt_003", bind(&RankingVote::OnEntryList, Upper))
                        .on(*allEntryBtn)
                        .moved(0, -step);
    friendEntryBtn =
        view.button("friendEntryBtn", "button_cnt_002", bind(&RankingVote::OnEntryList, Friend)).on(*upperEntryBtn);
    myPageBtn = view.button("myPageBtn", "button_420", bind(&RankingVote::OnEntryList, Mypage))
                    .on(*upperEntryBtn)
                    .moved(0, -step);
    filterSlots_ = {allEntryBtn->node().position.y, upperEntryBtn->node().position.y, myPageBtn->node().position.y};
    for (GUI3DTextureBase* button : {updateBtn.get(), sortBtn.get(), searchBtn.get(), rankBtn.get(), backBtn.get(),
                                     entryBtn.get(), allEntryBtn.get(), upperEntryBtn.get(), friendEntryBtn.get(),
                                     myPageBtn.get(), votedChangeBtn.get(), voterBtn.get()}) {
        button->sound("tap").hide();
    }
    skipBtn->sound("tap");
    firstTime = true;
    previousTime.clear();
}

void RankingVote::onClosed() {
    loading_.stop();
    cards_.clear();
    if (words_) words_->reset();
    if (couplePreview_) couplePreview_->Destroy();
}

void RankingVote::onStep() {
    if (!isOpen()) return;
    for (const Card& card : cards_) {
        if (card.jump) card.jump->updateJump();
    }
    UpdateRankingTimer();
}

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
    curtainUp->tinted(tintOf(voteFilterKind));
}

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

void RankingVote::setVoteTicketNumText() {
    voteNumText1->ChangeText(lists_.ticketNum < 1 ? T::_("RankingVote#977")
                                                  : T::_("RankingVote#973", lists_.ticketNum));
    const char* key = titleKey(voteFilterKind);
    voteNumText0->ChangeText(voteFilterKind == All      ? lists_.zazazoInfo.name
                             : voteFilterKind == Mypage ? T::_(key, me().name)
                                                        : T::_(key));
    firstTime = true;
    UpdateRankingTimer();
}

void RankingVote::UpdateRankingTimer() {
    if (!voteTimeText) return;
    const DateTime finish = CommonFunc::setDateTime(lists_.zazazoInfo.edDttm);
    const DateTime now = serverClock().m_localDttm();
    const std::string text = finish > now || firstTime ? countdown(finish, now) : T::_("RankingVote#1013");
    if (text == previousTime && !firstTime) return;
    previousTime = text;
    voteTimeText->ChangeText(text);
    firstTime = false;
}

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
    const bool unmarried = contest.entryUnit == Couple && me().coupleIdx == -1;
    entryBtn->show(open && !unmarried);
}

void RankingVote::setButtonActiveOnMascotContest() {
    if (!lists_.isMascot()) return;
    entryBtn->show(lists_.user_status == 2);
    for (GUI3DTextureBase* hidden : {searchBtn.get(), friendEntryBtn.get(), votedChangeBtn.get(), voterBtn.get()})
        hidden->hide();
}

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
    lists_.page = 0;
    voteFilterKind = filter;
    reload();
}

void RankingVote::OnSort() {
    SortKind& order = selection().m_sortVoteList;
    order = order == SortKind::Login ? SortKind::Friendship : SortKind::Login;
    lists_.page = 0;
    startLoad(voteFilterKind == Voter ? Load::List : Load::Rebuild);
}

void RankingVote::OnVoteEntry() {
    AppGameData& game = AppFunc::getGameData();
    const AppAvatarSeries* best = nullptr;
    const std::vector<int>& series = AppFunc::getUserData().m_wearAvatar.seriesIds;
    for (const int id : series) {
        const AppAvatarSeries& found = game.getAvatarSeriesData(id);
        if (!best || found.atr >= best->atr) best = &found;
    }
    std::string setName = best ? best->name : "";
    if (series.size() > 1) setName = T::_("RankingVote#2976", setName);
    const int itemId = lists_.zazazoInfo.entryItemId;
    host_.openEntry({.contest = lists_.zazazoInfo,
                     .atrNum = lists_.atrNum,
                     .entryItemName = itemId > 0 ? game.getAvatarData(itemId).name : "",
                     .setName = setName,
                     .entered = bind([this] {
                         lists_.isEntry = true;
                         setVoteEntryBtn();
                         setFilterChangeImage();
                         setButtonActiveOnMascotContest();
                     })});
}

// Pages

void RankingVote::OnPageBtn(int forward) {
    playSE("tap");
    if (voteFilterKind == All) return;
    const int size = lists_.listUnitKind == Couple ? CONTEST_COUPLE_LIST_MAX : CONTEST_USER_LIST_MAX;
    const int length = static_cast<int>(lists_.listUnitKind == Couple ? lists_.couples.size() : lists_.users.size());
    const bool server = voteFilterKind == Voter;
    int& page = lists_.page;
    if (forward) {
        if (server ? page + 1 >= lists_.total_pages : (page + 1) * size >= length) return;
        ++page;
    } else {
        if (page < 1) return;
        --page;
    }
    startLoad(server ? Load::List : Load::Rebuild);
}

void RankingVote::pageBtnShow() {
    if (!list_ || cards_.empty()) {
        scrollLeftMark->show(lists_.page > 0 && voteFilterKind != All);
        scrollRightMark->hide();
        return;
    }
    const float offset = list_->offset();
    const float slack = kMarkShare * cardWidth_;
    const int size = lists_.listUnitKind == Couple ? CONTEST_COUPLE_LIST_MAX : CONTEST_USER_LIST_MAX;
    const int length = static_cast<int>(lists_.listUnitKind == Couple ? lists_.couples.size() : lists_.users.size());
    const bool hiddenLeft = offset > slack;
    const bool hiddenRight = list_->maxOffset() - offset > slack;
    bool morePages = false;
    if (voteFilterKind == Voter)
        morePages = lists_.page + 1 < lists_.total_pages;
    else if (voteFilterKind == Voted || voteFilterKind == Upper || voteFilterKind == Friend)
        morePages = (lists_.page + 1) * size < length;
    scrollLeftMark->show(hiddenLeft || (voteFilterKind != All && lists_.page > 0));
    scrollRightMark->show(hiddenRight || morePages);
}

// The cards

CardContext RankingVote::cardContext() const {
    const ZazazoInfo& contest = lists_.zazazoInfo;
    return {.filter = voteFilterKind,
            .coupleContest = lists_.isCoupleContest(),
            .mascot = lists_.isMascot(),
            .voteOpen = CommonFunc::checkPeriodDttmStEd(contest.voteStDttm, contest.voteEdDttm),
            .seriousOffered = lists_.seriousOffered(),
            .ticketNum = lists_.ticketNum};
}

void RankingVote::setList() {
    if (!isOpen()) return;
    words_->reset();
    cards_.clear();
    for (const auto& watcher : avatarDLFinishList) watcher->Invalid();
    avatarDLFinishList.clear();
    list_->clear();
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
    explainListText->ChangeText(cards_.empty() ? T::_(emptyKey(voteFilterKind)) : "");
    pageBtnShow();
}

bool RankingVote::isOwnCard(int index) const {
    if (lists_.listUnitKind == Couple) {
        return me().coupleIdx != -1 && lists_.couples.at(static_cast<std::size_t>(index)).coupleIdx == me().coupleIdx;
    }
    return lists_.users.at(static_cast<std::size_t>(index)).userId == me().id;
}

void RankingVote::setSingleList(bool) {
    std::vector<int>& order = lists_.shownUsers;
    if (voteFilterKind == All) {
        leadBy(order, lists_.users, me().id);
        if (me().partnerUserId > 0) leadBy(order, lists_.users, me().partnerUserId);
    }
    const CardWindow window = cardWindow(lists_, voteFilterKind, static_cast<int>(order.size()));
    listStartIdx = window.start;
    cardWidth_ = kSingleWidth;
    const CardContext context = cardContext();
    for (int k = 0; k < window.count; ++k) {
        const int index = order.at(static_cast<std::size_t>(window.start + k));
        const ZazazoEntryUserInfo& user = lists_.users.at(static_cast<std::size_t>(index));
        const bool own = user.userId == me().id;
        if (own) myIdx = window.start + k;
        const View column = list_->append(fmt::format("card{}", k), kSingleWidth * (1 + kSingleGap));
        const Rect plate =
            Rect::around({column.box().x + column.width() / 2, panel_.centre().y + 10}, {kSingleWidth, kSingleHeight});
        column.frame("listBase", "ava_white", plate)
            .tinted(CommonFunc::getSexBGColor(user.sex))
            .onTap(bind(&RankingVote::OnAvatarPreview, user.userId));
        addAvatar(column, plate, user, kSingleAnimationScale);
        auto& namePlate = column.picture("listNameBG", "parts_178")
                              .sized(0.9f * kSingleWidth, 44)
                              .atPoint({plate.centre().x, plate.yMax() + 24})
                              .onTap(bind(&RankingVote::OnContactPopUp, user.userId));
        column.text("listName", user.name, 40).on(namePlate, 0.55f).verbatim().fitted(0.7f * namePlate.width());
        column.picture("listLoginLamp", Lamp::getTextureName(user.lastLoginDttm)).on(namePlate, 0.07f);

        const CardButtons buttons = singleCardButtons(context, user, own);
        addCard(column, index, own, buttons, user.score, user.limit, false);
        if (own && voteFilterKind == Mypage) {
            const int total = user.score;
            const int difference = takeNewYells(selection().m_zazazoId, total);
            words_->arm(column, plate, difference, total, false, bind([this] { skipBtn->hide(); }));
        }
    }
    celebrate(voteFilterKind == Mypage && words_->running());
}

void RankingVote::setCoupleList(bool) {
    std::vector<int>& order = lists_.shownCouples;
    dropLonelyCouples(order, lists_);
    leadCouple(order, lists_.couples, me().coupleIdx);
    const CardWindow window = cardWindow(lists_, voteFilterKind, static_cast<int>(order.size()));
    listStartIdx = window.start;
    cardWidth_ = kCoupleWidth;
    const CardContext context = cardContext();
    for (int k = 0; k < window.count; ++k) {
        const int index = order.at(static_cast<std::size_t>(window.start + k));
        const ZazazoEntryCoupleInfo& couple = lists_.couples.at(static_cast<std::size_t>(index));
        const bool own = isOwnCard(index);
        if (own) myCoupleIdx = window.start + k;
        const View column = list_->append(fmt::format("card{}", k), kCoupleWidth * (1 + kCoupleGap));
        const Rect frame =
            Rect::around({column.box().x + column.width() / 2, panel_.centre().y - 6}, {kCoupleWidth, kCoupleHeight});
        const auto members = lists_.membersOf(couple);
        for (const ZazazoEntryUserInfo* member : members) {
            if (member) addPartner(column, frame, *member, member->part == PartEnum::Wife ? 0.5177f : 0.0307f);
        }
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

/// The fireworks stay until the next build; the skip button goes with the words.
void RankingVote::celebrate(bool shown) {
    fireWorks->node().setActive(shown);
    if (shown) fireWorks->LoopPlay(0, 0, 0);
    skipBtn->show(shown);
}

void RankingVote::addPartner(const View& column, Rect frame, const ZazazoEntryUserInfo& user, float x) {
    const Vec2 size{0.45f * frame.width, 0.88f * frame.height};
    const Rect plate{frame.x + x * frame.width, frame.y + 0.0563f * frame.height, size.x, size.y};
    column.frame("listAvatarBG", "ava_white", plate).tinted(CommonFunc::getSexBGColor(user.sex));
    addAvatar(column, plate, user, kCoupleAnimationScale);
    auto& namePlate = column.picture("listNameBG", "parts_178")
                          .sized(0.9f * size.x, 44)
                          .atPoint({plate.centre().x, frame.yMax() + 24})
                          .onTap(bind(&RankingVote::OnContactPopUp, user.userId));
    column.text("listName", user.name, 40).on(namePlate, 0.55f).verbatim().fitted(0.7f * namePlate.width());
    column.picture("listLoginLamp", Lamp::getTextureName(user.lastLoginDttm)).on(namePlate, 0.07f);
}

/// The entrant's picture between the animations of what they wear at the back and at the front, shown together once
/// all three are there.
void RankingVote::addAvatar(const View& column, Rect plate, const ZazazoEntryUserInfo& user, float animationScale) {
    const auto holder = [&](const char* name) -> AnimControl& {
        AnimControl& made = AnimControl::InstantiateAnimation("", column.node());
        column.within(plate).adopt(made.node()).name = name;
        made.node().scale = Vec2(animationScale);
        made.node().setActive(false);
        return made;
    };
    AnimControl& back = holder("listAvaBG");
    auto& avatar = column.frame("listAvatar", "Image/null", plate);
    AnimControl& front = holder("listAvaFT");
    AvatarDLFinish& watcher = *avatarDLFinishList.emplace_back(std::make_unique<AvatarDLFinish>());
    watcher.AddDLObj(back, user.wearAvatar, AvatarCategoryEnum::Back);
    watcher.AddDLObj(front, user.wearAvatar, AvatarCategoryEnum::Front);
    avatar.setUserAvatarTexture(user.userId, user.wearAvatar.hash, TextureSizeKind::M, user.sex);
    CommonFunc::setAvatarObject(back, user.wearAvatar.itemIds, AvatarCategoryEnum::Back, true, watcher.report());
    CommonFunc::setAvatarObject(front, user.wearAvatar.itemIds, AvatarCategoryEnum::Front, true, watcher.report());
}

void RankingVote::addCard(const View& column, int index, bool own, const CardButtons& buttons, int score, int limit,
                          bool couple) {
    Card& card = cards_.emplace_back();
    card.listIdx = index;
    const float centreX = column.box().x + column.width() / 2;
    const float buttonY =
        couple ? panel_.centre().y - 6 - kCoupleHeight / 2 : panel_.centre().y + 10 - kSingleHeight / 2;
    const bool mascot = lists_.isMascot();
    auto& vote = column.button("listVoteBtn", limit > 1 ? "button_419" : "button_405",
                               bind(couple ? &RankingVote::OnVoteCouple : &RankingVote::OnVote, index));
    vote.scaled(kButtonScale).atPoint({centreX + (mascot ? 0.25f * kSingleWidth : 0), buttonY - 14}).sound("tap");
    const float step = 0.95f * vote.width();
    card.voteBtn = vote;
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
    auto& plate = column.picture("listYellCountBG", "parts_189")
                      .scaled(kButtonScale)
                      .on(vote)
                      .moved(mascot ? -0.25f * kSingleWidth - 0.55f * step
                             : own  ? -0.55f * step
                                    : -step,
                             0);
    if (!couple && voteFilterKind == Voter && lists_.isCoupleContest()) plate.on(vote);
    card.count = column.text("listYellCountNum", fmt::format("{}", shownScore(score)), 30)
                     .on(plate, 0.58f)
                     .fitted(0.6f * plate.width());
    card.heart = column.picture("listYellHeart", "parts_184").on(plate, 0.14f, 0.44f);
    card.jump = card.heart->node().add<Jump>();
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

// Yells

void RankingVote::OnVote(int index) {
    if (index < 0 || index >= static_cast<int>(lists_.users.size())) return;
    selectListIdx = index;
    const ZazazoEntryUserInfo& user = lists_.users[static_cast<std::size_t>(index)];
    if (isYellBeginner()) {
        confirmSingle_->setActive(true);
        confirmSingle_->setInfo(user, lists_.ticketNum);
        return confirmSingle_->Rise();
    }
    cardOf(index);
    voteTargetId = user.userId;
    getServerVoteUser();
}

void RankingVote::OnVoteCouple(int index) {
    if (index < 0 || index >= static_cast<int>(lists_.couples.size())) return;
    selectListIdx = index;
    const ZazazoEntryCoupleInfo& couple = lists_.couples[static_cast<std::size_t>(index)];
    if (isYellBeginner()) {
        std::vector<ZazazoEntryUserInfo> members;
        for (const ZazazoEntryUserInfo* member : lists_.membersOf(couple)) {
            if (member) members.push_back(*member);
        }
        confirmCouple_->setActive(true);
        confirmCouple_->setInfo(couple, lists_.ticketNum, members);
        return confirmCouple_->Rise();
    }
    cardOf(index);
    voteTargetId = couple.coupleIdx;
    getServerVoteUser();
}

/// Which card holds that record, and where its effect plays.
void RankingVote::cardOf(int index) {
    const auto found = std::ranges::find(cards_, index, &Card::listIdx);
    listIdx = found == cards_.end() ? -1 : static_cast<int>(found - cards_.begin());
    if (found != cards_.end()) effectPos = found->voteBtn->node().worldPosition();
}

void RankingVote::OnSeriousVote(int index) {
    const bool couple = lists_.listUnitKind == Couple;
    const int length = static_cast<int>(couple ? lists_.couples.size() : lists_.users.size());
    if (index < 0 || index >= length) return;
    if (isYellBeginner()) return couple ? OnVoteCouple(index) : OnVote(index);
    selectListIdx = index;
    cardOf(index);
    if (listIdx >= 0 && cards_[static_cast<std::size_t>(listIdx)].seriousBtn)
        effectPos = cards_[static_cast<std::size_t>(listIdx)].seriousBtn->node().worldPosition();
    voteTargetId = couple ? lists_.couples[static_cast<std::size_t>(index)].coupleIdx
                          : lists_.users[static_cast<std::size_t>(index)].userId;
    host_.openSeriousYell({.targetId = voteTargetId,
                           .contestId = lists_.zazazoInfo.id,
                           .unit = lists_.listUnitKind,
                           .onReply = bind(&RankingVote::getRequestVoteUser)});
}

void RankingVote::OnYellRecover() {
    host_.openTickets({.contestId = lists_.zazazoInfo.id,
                       .contestName = lists_.zazazoInfo.name,
                       .ticketPrice = lists_.ticketPrice,
                       .bought = bind(&RankingVote::ticketsBought)});
}

void RankingVote::ticketsBought(int tickets) {
    lists_.ticketNum = tickets;
    // A purchase starts the day's yells for every entrant afresh.
    for (ZazazoEntryUserInfo& user : lists_.users) user.limit = 0;
    for (ZazazoEntryCoupleInfo& couple : lists_.couples) couple.limit = 0;
    setVoteTicketNumText();
    if (tickets < 1) return;
    for (Card& card : cards_) card.voteBtn->changeFaces("button_405");
    setVoteRecoverActive();
}

void RankingVote::getServerVoteUser() {
    const Action reload = bind([this] {
        if (confirmSingle_) confirmSingle_->Hide();
        this->reload();
    });
    const Action back = [] { RankingScene::restart(); };
    const int needed = AppDefine::tunables().PLAYER_BEGINNER_LEVEL;
    command("contest.vote", {{"id", lists_.zazazoInfo.id}, {"tid", voteTargetId}})
        .refusal(2, T::_("RankingVote#4167"), reload)
        .refusal(3, T::_("RankingVote#4170"), reload)
        .refusal(4, T::_("RankingVote#4173"), reload)
        .refusal(5, T::_("RankingVote#4176"), reload)
        .refusal(6, T::_("RankingVote#4179", AppDefine::LEVEL_FARM_NAME(), needed), reload)
        .refusal(7, T::_("RankingVote#4182"), reload)
        .refusal(8, AppDefine::YELL_LIMIT_COUNT_TEXT(), reload)
        .refusal(1, T::_("RankingVote#4207"), back)
        .otherwise(T::_("RankingVote#4210"), back)
        .send(bind(&RankingVote::getRequestVoteUser));
}

void RankingVote::getRequestVoteUser(const Json& reply) {
    if (confirmSingle_ && confirmSingle_->isOpen()) confirmSingle_->Hide();
    if (confirmCouple_ && confirmCouple_->isOpen()) confirmCouple_->Hide();
    if (reply["reward"] && root_.contestVoteEffect) root_.contestVoteEffect->play(effectPos, LayerName::PopUp);
    if (const Json ticket = reply["ticket"]) lists_.ticketNum = ticket.asInt();
    const int added = reply["score"].asInt(0);
    const int limit = reply["limit"].asInt(0);
    int score = 0;
    if (lists_.listUnitKind == Couple) {
        if (selectListIdx >= 0 && selectListIdx < static_cast<int>(lists_.couples.size())) {
            ZazazoEntryCoupleInfo& couple = lists_.couples[static_cast<std::size_t>(selectListIdx)];
            score = couple.score += added;
            couple.limit = limit;
        }
    } else if (selectListIdx >= 0 && selectListIdx < static_cast<int>(lists_.users.size())) {
        ZazazoEntryUserInfo& user = lists_.users[static_cast<std::size_t>(selectListIdx)];
        score = user.score += added;
        user.limit = limit;
    }
    if (listIdx >= 0 && listIdx < static_cast<int>(cards_.size())) {
        Card& card = cards_[static_cast<std::size_t>(listIdx)];
        card.count->ChangeText(fmt::format("{}", shownScore(score)));
        if (limit > 1) card.voteBtn->changeFaces("button_419");
        for (Card& other : cards_) other.jump->resetY(true);
        card.jump->startJump();
    }

    const std::int64_t kexp = reply["kexp"].asInt64(0);
    KLevelUpInfo& levelUp = AppFunc::getGameData().m_klevelInfo;
    levelUp.clear();
    if (const Json block = reply["klevelup"]) setKLevelUpInfo(levelUp, block);
    const std::int64_t friendship = reply["friendship"].asInt64(0);
    std::string reward;
    if (kexp > 0) reward += T::_("RankingVote#4108", AppDefine::EXP_MARRIAGE_NAME(), kexp);
    if (kexp > 0 && friendship > 0) reward += T::_("RankingVote#4110");
    if (friendship > 0) reward += T::_("RankingVote#4112", AppDefine::FRIENDSHIP_NAME(), friendship);
    if (kexp > 0 || friendship > 0) reward += T::_("RankingVote#4114");
    StagingPlayer& staging = appManager().StagingPlayerObj;
    if (staging.IsEmptyStagingList() || staging.IsPlayStage())
        marriageLevelUp(reward);
    else
        appManager().StagingAction(bind(&RankingVote::marriageLevelUp, reward));

    setVoteTicketNumText();
    if (lists_.ticketNum < 1) setVoteRecoverActive();
    playReturnWin(reply);
}

void RankingVote::marriageLevelUp(const std::string& reward) {
    KLevelUpInfo& levelUp = AppFunc::getGameData().m_klevelInfo;
    if (levelUp.klevel > 0) {
        playSE("present");
        if (root_.marriageLevelUpPop) root_.marriageLevelUpPop->show();
        levelUp.klevel = 0;
        return;
    }
    if (!reward.empty()) showMessage(reward);
}

// The search

void RankingVote::getServerVoteUserSearch(const std::string& name, const std::string& code) {
    Command request = command("contest.get_entrant", {{"id", selection().m_zazazoId}});
    if (!name.empty())
        request.with("name", name);
    else if (!code.empty())
        request.with("code", code);
    request.with("disp", 0);
    const char* keys[] = {"RankingVote#3886", "RankingVote#3889", "RankingVote#3892", "RankingVote#3895",
                          "RankingVote#3898"};
    for (int refused = 2; refused <= 6; ++refused) request.refusal(refused, T::_(keys[refused - 2]), [] {});
    const Action back = [] { RankingScene::restart(); };
    request.refusal(1, T::_("RankingVote#3928"), back)
        .refusal(7, T::_("RankingVote#3931"), back)
        .onRefusal(8, bind(&RankingVote::onContestOver))
        .otherwise(T::_("RankingVote#3934"), back)
        .send(bind(&RankingVote::getRequestVoteUserSearch));
}

/// Only a found entrant changes the list on show.
void RankingVote::getRequestVoteUserSearch(const Json& reply) {
    loading_.stop();
    voteFilterKind = All;
    lists_.readEntrants(reply, true, me().id, me().coupleIdx);
    if (lists_.partnerId) me().partnerUserId = *lists_.partnerId;
    search_->Hide();
    lists_.sort(voteFilterKind, selection().m_sortVoteList);
    setList();
}

// Previews and the user card

void RankingVote::OnAvatarPreview(int userId) {
    if (list_->isDraged() || lists_.isMascot()) return;
    playSE("tap");
    const auto user = std::ranges::find(lists_.users, userId, &ZazazoEntryUserInfo::userId);
    if (user == lists_.users.end()) return;
    if (singlePreview_) singlePreview_->Destroy();
    singlePreview_ =
        node().spawn<AvatarPreview::PopupProfile>("AvaPrevPopup", bind(&RankingVote::AvatarPopupCloseAction));
    scalingDisp_->SetPopupSelf(singlePreview_);
    scalingDisp_->SetIsMatching(false);
    UserStatus status;
    status.id = user->userId;
    status.sex = user->sex;
    status.name = user->name;
    singlePreview_->setInfo(status, user->wearAvatar);
    singlePreview_->setActiveState(true);
    scalingDisp_->ChangeScalingState(ScalingStateEnum::Zoomable);
}

void RankingVote::AvatarPopupCloseAction() {
    scalingDisp_->ChangeScalingState(ScalingStateEnum::Disable);
    scalingDisp_->SetIsMatching(false);
}

void RankingVote::OnCoupleAvatarPreview(int coupleIdx) {
    if (list_->isDraged()) return;
    playSE("tap");
    const auto couple = std::ranges::find(lists_.couples, coupleIdx, &ZazazoEntryCoupleInfo::coupleIdx);
    if (couple == lists_.couples.end()) return;
    const auto members = lists_.membersOf(*couple);
    if (!members[0] || !members[1]) return;
    if (couplePreview_) couplePreview_->Destroy();
    couplePreview_ =
        node().spawn<AvatarPreview::PopupContestCouple>("CoupleAvaPreview", bind(&RankingVote::AvatarPopupCloseAction));
    scalingDisp_->SetPopupSelf(couplePreview_);
    scalingDisp_->SetIsMatching(true);
    const auto status = [](const ZazazoEntryUserInfo& user) {
        UserStatus made;
        made.id = user.userId;
        made.sex = user.sex;
        made.name = user.name;
        return made;
    };
    couplePreview_->setInfo(status(*members[0]), members[0]->wearAvatar, status(*members[1]), members[1]->wearAvatar);
    couplePreview_->setActiveState(true);
    scalingDisp_->ChangeScalingState(ScalingStateEnum::Zoomable);
}

void RankingVote::OnContactPopUp(int userId) {
    if (list_->isDraged() || lists_.isMascot()) return;
    playSE("tap");
    const auto entrant = std::ranges::find(lists_.users, userId, &ZazazoEntryUserInfo::userId);
    if (entrant == lists_.users.end()) return;
    const auto known = std::ranges::find(baseFriendUserList, userId, &FriendUser::user_id);
    FriendUser user = known != baseFriendUserList.end() ? *known : FriendUser{};
    user.user_id = userId;
    if (known == baseFriendUserList.end()) user.couple_idx = -1;
    if (user.couple_idx < 0 && entrant->coupleIdx >= 0) user.couple_idx = entrant->coupleIdx;
    selection().m_selectUserId = userId;
    if (!root_.friendUserPopup) return root_.openCard(user);
    root_.friendUserPopup->showContact(user, UserCard::State::Friend,
                                       {T::_("RankingVote#1752"), T::_("RankingVote#1755"), [] {
                                            selection().m_friendKind = FriendKind::FriendList;
                                            CommonFunc::changeScene("Ranking");
                                        }});
}

} // namespace grelo
