/*
 * Fetches the standings for the selected tab and rebuilds the list, the texts and the buttons from
 * the reply. The first load and a tab change both go through `loadStandings`, the one from
 * `loadOwn` and the other as a task of its own that can be stopped. The selected tab and the
 * ranking's family live in the game data, so a tab is written there before anything is redrawn or
 * sent. What may be shown is decided by `StandingsReply`.
 */
#include "game/contests/standings/ranking_rank.h"

#include <fmt/format.h>

#include "game/contests/standings/standings_rows.h"
#include "game/core/dates.h"
#include "game/core/text.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/ui/destinations.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

struct TabLook {
    RankingRankTabKind kind;
    const char* picture;
};

/// From the bottom up.
constexpr TabLook allTabs[] = {{RankingRankTabKind::Circle, "tab_064"},
                               {RankingRankTabKind::High, "tab_063"},
                               {RankingRankTabKind::Own, "tab_062"}};

RankingRSKind family() {
    return AppFunc::getGameData().m_rankingRSKind;
}

RankingRankTabKind selectedTab() {
    return AppFunc::getGameData().m_rankingRankTabKind;
}

} // namespace

RankingRank::RankingRank(RankingScene& root)
    : RankingScreen(root, {.kind = RankingKind::Rank,
                           .listErrorKey = "RankingRank#2236",
                           .titleKey = "RankingRank#398",
                           .titleSize = 58,
                           // The update time, which the standings never show.
                           .periodKey = "RankingRank#410",
                           .periodSize = 38}) {}

void RankingRank::InitContent(const View& view) {
    // A tab's load from the earlier view is stopped, since `loadOwn` will fetch for the fresh one.
    tabLoad_.stop();
    const Rect area = windowArea();
    content_ = view.group("Content");
    periodBG = content_.picture("periodBG", "parts_099").atPoint({area.x, area.yMax()}, Anchor::UpperRight).hidden();
    periodText = periodBG->inside().text("periodText", "", 42).at(0.5f, 0.4038f).fitted(0.9f * periodBG->width());
    // Hangs on the result button, which the header has already made.
    rewardIcon =
        content_.picture("rewardIcon", "icon_015").on(*resultBtn, 0, 0, Anchor::LowerLeft).scaled(0.8f).hidden();
    // The standings' vote button stands on its own, a quarter of the screen up the right edge.
    voteBtn->at(1, 0.25f, Anchor::MiddleRight);
    tabs_ = view.group("Tab");
    setTab();
}

void RankingRank::setTab() {
    tabs_.clear();
    const Rect area = windowArea();
    // Counts only the tabs that are drawn, so a skipped one leaves no gap. For a mascot ranking
    // the `High` tab alone remains and stands at the bottom, at 0.
    int position = 0;
    for (const TabLook& look : allTabs) {
        if (family() == RankingRSKind::Mascot && look.kind != RankingRankTabKind::High) continue;
        auto& tab = tabs_.faces(fmt::format("tab{}", static_cast<int>(look.kind)),
                                {fmt::format("{}_0", look.picture), fmt::format("{}_1", look.picture)});
        tab.atPoint({area.x, area.y}, Anchor::LowerRight).moved(0, tab.height() * static_cast<float>(position));
        // Face 0 is the selected look and 1 the other. The choice is made only here, so a change
        // of tab needs `setTab` again.
        tab.ChangeTexture(look.kind == selectedTab() ? 0 : 1);
        tab.tagged(static_cast<int>(look.kind)).onTap(bind(&RankingRank::OnTabTap, look.kind));
        ++position;
    }
}

void RankingRank::OnTabTap(RankingRankTabKind tab) {
    if (tab == selectedTab()) return;
    playSE("tap");
    // Has to precede `setTab` and `loadStandings`, as both read the tab from the game data.
    AppFunc::getGameData().m_rankingRankTabKind = tab;
    setTab();
    list().scrollTo(list().offset());
    // The old rows stay until the reply rebuilds the list.
    tabLoad_.stop();
    tabLoad_ = start(loadStandings());
}

Task RankingRank::loadOwn() {
    co_await loadStandings();
}

Task RankingRank::loadStandings() {
    // Taken once before the wait, so that the reply is read as the tab it was asked for even if
    // the selection changes meanwhile.
    const RankingRankTabKind tab = selectedTab();
    const Json reply = co_await command("ranking.ranking",
                                        {selectedRankingField(), {"disp", fmt::format("{}", static_cast<int>(tab))}})
                           .refusal(1, T::_("RankingRank#2352"), wayBack())
                           .otherwise(T::_("RankingRank#2355"), wayBack());
    // The page may have been left during the wait, and its widgets must not be touched then.
    if (!isOpen()) co_return;
    reply_.read(reply, family(), tab);
    // A reply without users leaves the earlier ones in place.
    if (const Json users = reply["users"]) {
        userList.clear();
        setOtherUserData(userList, users);
    }
    setList();
}

// Makes the list anew and not just its rows, because the row height, and with it the mark slack,
// depends on whether a row holds a player or a couple.
void RankingRank::setList() {
    const bool couples = reply_.rowUnit() == 1;
    rankRankingList = setRankingList(reply_);
    const Rect area = windowArea();
    const float rowHeight = StandingsRows::rowHeight(area.width, couples);
    Scroller& rows = placeList(area, 0.3f * rowHeight);
    // Stays empty for a mascot ranking, whose rows therefore open no profile.
    Callback<int> onUser;
    if (family() != RankingRSKind::Mascot) onUser = bind(&RankingRank::openProfile);
    ownIdx = StandingsRows::build(rows, rankRankingList, couples, userList, AppFunc::getUserData().m_user.id, onUser);
    // In front of the list, which is made anew.
    if (windowText) windowText->node().destroy();
    windowText = view().text("windowText", reply_.windowText(), 56).atPoint(area.centre());
    setButtons();
    // Brings the player's row to the top: row 12 means an offset of 12 row heights. A player
    // without a row, at -1, leaves the list at its start.
    if (reply_.tab == RankingRankTabKind::Own && ownIdx >= 0) rows.scrollTo(rowHeight * static_cast<float>(ownIdx));
}

void RankingRank::setButtons() {
    // One reading of the time serves all the checks below, so that the vote, result and reward
    // states cannot fall on different sides of a deadline.
    const DateTime now = CommonFunc::getServerRequestTime();
    const bool mascot = family() == RankingRSKind::Mascot;
    if (mascot) {
        banner->at(0, 1, Anchor::UpperLeft).scaled(1.125f, 0.5625f);
        ruleBtn->on(*resultBtn, 0.5f, 0.5f);
    }
    ruleBtn->show();
    const bool periodShown = reply_.showsPeriod();
    periodBG->show(periodShown);
    periodText->ChangeText(reply_.periodText(now));
    prizeBtn->show(periodShown && !mascot);
    voteBtn->show(reply_.showsVote(now));
    resultBtn->show(reply_.showsResult(now));
    rewardIcon->show(reply_.showsReward(now));
}

void RankingRank::OnVote() {
    prelude();
    root().openVote(reply_.special.zazazoId);
}

void RankingRank::openProfile(int userId) {
    // A drag that ends on a row is not a tap on it.
    if (list().isDraged()) return;
    playSE("tap");
    list().scrollTo(list().offset());
    goToProfile(userId);
}

} // namespace grelo
