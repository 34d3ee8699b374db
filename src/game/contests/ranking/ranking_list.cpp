/*
 * Builds the banners of all rankings from the catalogue and turns a tap on one into the shared
 * selection plus a change of screen. `loadOwn` leads to `setList`, which lays the mascot banners
 * from the window's top down and gives the rest of the window to a scrolling grid. Each banner is
 * bound to its index within its own family's list, and the tap handlers read the catalogue again
 * through that index. A tap also leaves a note in `tappedRankingInfo`, which the next `setList`
 * uses up to scroll back to that banner's row.
 */
#include "game/contests/ranking/ranking_list.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/gfx/pictures.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/ui/destinations.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/scene_switch.h"

namespace grelo {
namespace {

// Shares of the screen, used both for the base class's window and for the frame that `InitHeader`
// draws, so the two cover the same area.
constexpr Vec2 windowSize{0.75182f, 0.79258f};
constexpr Vec2 windowCentre{0.5f, 0.4729f};
/// The period under a banner, of the banner's height.
constexpr float listFontScaleY = 0.4f;
// Cell widths, the row count and the scroll back divide by this, while the mascot banners' height
// uses a fixed half of the window's width.
constexpr int columnCnt = 2;

// Gives the position rather than the record, because the grid's order is reckoned from positions;
// -1 stands for an id that the list lacks.
template <class Info>
int indexOf(const std::vector<Info>& list, int id) {
    const auto found = std::ranges::find(list, id, &Info::id);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

/// The placeholder's proportions fix a banner's height.
float bannerAspect() {
    // A placeholder of 600 by 150 would give 0.25, so a banner 400 wide would be 100 high.
    const Vec2 size = pictures().get("banner_null").size();
    return size.y / size.x;
}

} // namespace

// The offsets must follow the order in which `setList` fills the grid. With 1 super and 3 special
// rankings, the third special has index 2 and lands in cell 3, and the first regular one lands in
// cell 4. Mascot rankings stand outside the grid and so have no cell.
int gridIndexOf(const RankingCatalogue& catalogue, RankingRSKind family, int id) {
    const int supers = static_cast<int>(catalogue.rankSuperInfoList.size());
    const int specials = static_cast<int>(catalogue.rankSpecialInfoList.size());
    int index = -1;
    switch (family) {
    case RankingRSKind::Super: return indexOf(catalogue.rankSuperInfoList, id);
    case RankingRSKind::Special:
        index = indexOf(catalogue.rankSpecialInfoList, id);
        return index < 0 ? -1 : index + supers;
    case RankingRSKind::Regular:
        index = indexOf(catalogue.rankRegularInfoList, id);
        return index < 0 ? -1 : index + supers + specials;
    case RankingRSKind::Mascot: return -1;
    }
    return -1;
}

RankingList::RankingList(RankingScene& root)
    : RankingScreen(root, {.kind = RankingKind::List,
                           .listErrorKey = "RankingList#1605",
                           .window = windowSize,
                           .centre = windowCentre,
                           .tapReach = 0.1f * 640}) {}

/// The list's own header: the window, its title and the ways out of the scene.
void RankingList::InitHeader(const View& screen) {
    // This picture and `mascotWindow` share one place; `setList` shows one or the other, depending
    // on whether there are mascot rankings.
    background = screen.picture("background", "window_040").at(0.5f, 0.5f);
    mascotWindow = screen.picture("mascotWindow", "window_mascot_list").at(0.5f, 0.5f).hidden();
    listWindow = screen.frame("listWindow", "parts_100", screen.part(windowCentre, windowSize));
    // The friend button hangs on this one and the gift button on the friend button, so they are
    // made in this order and moving this one moves all three.
    auto& farmBtn = screen.button("farmBtn", "button_096", bind(&RankingList::OnFarm)).at(1, 1, Anchor::UpperRight);
    farmBtn.sound("tap");
    auto& friendBtn = screen.button("friendBtn", "button_295", bind(&RankingList::OnFriend)).sound("tap");
    friendBtn.on(farmBtn, 0, 1, Anchor::UpperRight);
    screen.button("giftBtn", "button_gift", bind(&RankingList::OnGift))
        .on(friendBtn, 0, 1, Anchor::UpperRight)
        .sound("tap");
    screen.picture("promotionText", "parts_title_banner").on(*background, 0, 1, Anchor::UpperLeft);
}

// The banners need no request of their own: everything comes from `catalogue()`, which must be
// filled by the time this runs.
Task RankingList::loadOwn() {
    setList();
    co_return;
}

// The player is selected again before the room opens, since another user may still be selected
// from a profile.
Action RankingList::wayBack() const {
    return [] {
        AppFunc::getGameData().m_selectUserId = AppFunc::getUserData().m_user.id;
        AppFunc::getGameData().m_selectFarmType = FarmType::Single;
        goToRoom();
    };
}

void RankingList::setList() {
    if (!isOpen()) return;
    const RankingCatalogue& rankings = catalogue();
    const Rect window = listWindow->bounds();
    const float width = window.width;
    // The height of a mascot banner with its period line. In a window 960 wide with an aspect of
    // 0.25 it is 960 * 0.5 * 0.25 * 1.4 = 168, the same as a grid cell's height with two columns.
    const float wideHeight = width * 0.5f * bannerAspect() * (1 + listFontScaleY);
    const float cellWidth = width / columnCnt;
    const float cellHeight = cellWidth * bannerAspect() * (1 + listFontScaleY);

    // The mascot banners stand over the grid and never scroll.
    if (Node* old = view().node().child("Mascots")) old->destroy();
    const int mascots = static_cast<int>(rankings.rankMascotInfoList.size());
    mascotWindow->show(mascots > 0);
    background->show(mascots == 0);
    // Tops run downwards from the window's upper edge, one `wideHeight` apart.
    for (int j = 0; j < mascots; ++j) buildMascot(j, rankings.rankMascotInfoList[j], window.yMax() - j * wideHeight);

    // A Rect is measured from its lower edge, so cutting the height lowers the grid's top and
    // leaves its bottom in place. Two mascot banners of 168 take 336 off.
    Rect area = window;
    area.height -= static_cast<float>(mascots) * wideHeight;
    Scroller& grid = placeList(area, 0.3f * cellHeight, "");
    int cell = 0;
    // Rounds up, so that an odd last banner gets a row: 5 banners make (5 + 1) / 2 = 3 rows.
    const int rows = (static_cast<int>(rankings.rankSuperInfoList.size() + rankings.rankSpecialInfoList.size() +
                                       rankings.rankRegularInfoList.size()) +
                      columnCnt - 1) /
                     columnCnt;
    grid.setLength(static_cast<float>(rows) * cellHeight);
    // These families have no interval, and -1 keeps `periodText` from taking them for rankings
    // without periods.
    auto period = [](RankingRSKind family, const auto& info) {
        return periodText(family, info.edDttm, info.resDttm, info.status, -1);
    };
    // `cell` runs on through the three loops while `i` starts again in each, because the place
    // counts over the whole grid but the tap looks into one family's list. Changing the order of
    // the loops means changing `gridIndexOf` too.
    for (int i = 0; i < static_cast<int>(rankings.rankSuperInfoList.size()); ++i) {
        const RankingSuperInfo& info = rankings.rankSuperInfoList[i];
        buildCell(cell++, i, RankingRSKind::Super, {info.imagePath, info.imageVersion},
                  period(RankingRSKind::Super, info), info.reward, info.entried);
    }
    for (int i = 0; i < static_cast<int>(rankings.rankSpecialInfoList.size()); ++i) {
        const RankingSpecialInfo& info = rankings.rankSpecialInfoList[i];
        buildCell(cell++, i, RankingRSKind::Special, {info.imagePath, info.imageVersion},
                  period(RankingRSKind::Special, info), info.reward, info.entried);
    }
    for (int i = 0; i < static_cast<int>(rankings.rankRegularInfoList.size()); ++i) {
        const RankingRegularInfo& info = rankings.rankRegularInfoList[i];
        // Regular rankings pass their real interval, where 0 leaves the line blank; result time
        // and status play no part for them.
        buildCell(cell++, i, RankingRSKind::Regular, {info.imagePath, info.imageVersion},
                  periodText(RankingRSKind::Regular, info.edDttm, "", 0, info.interval), info.reward, info.entried);
    }

    // Back to the row of the ranking opened last.
    if (const auto tapped = std::exchange(tappedRankingInfo, std::nullopt)) {
        // The exchange above has emptied the note, so a later rebuild without a new tap doesn't
        // scroll here again. Cell 5 lies in row 5 / 2 = 2, so the grid moves by two cell heights,
        // or as far as it goes. A mascot ranking, or one that has left the catalogue, gives -1 and
        // no scroll.
        const int k = gridIndexOf(rankings, tapped->kind, tapped->id);
        if (k >= 0) grid.scrollTo(std::min(grid.maxOffset(), static_cast<float>(k / columnCnt) * cellHeight));
    }
}

void RankingList::buildMascot(int index, const RankingMascotInfo& info, float top) {
    // The first mascot banner makes the shared node and the later ones join it. `setList` destroys
    // the old node beforehand, or the new banners would pile up on the earlier ones.
    Node* existing = view().node().child("Mascots");
    Node& mascots = existing ? *existing : view().node().addChild("Mascots");
    const View header(mascots, view().box());
    const Rect window = listWindow->bounds();
    const float height = window.width * 0.5f * bannerAspect();
    const Rect cell{window.x, top - height * (1 + listFontScaleY), window.width, height * (1 + listFontScaleY)};
    const View wide = header.group(fmt::format("mascot{}", index), cell);
    // Only the grid's banners shrink; the header's span the window.
    auto& banner = wide.button("listBaseWide", "banner_null", bind(&RankingList::OnMascotBannerTap, index))
                       .sized(window.width, height)
                       .at(0.5f, 1, Anchor::UpperCenter)
                       .sound("tap");
    // Without a path the placeholder picture stays.
    if (!info.imagePath.empty()) banner.setDlBannerTexture(info.imagePath, info.imageVersion);
    // The line's top is at 0.4 / 1.4, about 0.29 of the cell's height, which is where the banner's
    // lower edge lies.
    wide.text("listFont", periodText(RankingRSKind::Mascot, info.edDttm, info.resDttm, info.status, -1), 50)
        .fitted(0.95f * window.width, listFontScaleY * height)
        .at(0.5f, listFontScaleY / (1 + listFontScaleY), Anchor::UpperCenter)
        .moved(0, -4);
}

// `cell` is the place in the whole grid and `index` the position in the family's own list; only
// `index` goes to the tap handler.
void RankingList::buildCell(int cell, int index, RankingRSKind family, const RankingBanner& info, std::string period,
                            bool reward, bool entried) {
    Scroller& grid = list();
    const float width = grid.content().width() / columnCnt;
    const float bannerHeight = width * bannerAspect();
    const float cellHeight = bannerHeight * (1 + listFontScaleY);
    const Rect whole = grid.content().box();
    // Cell 3 falls in column 1 and row 1. Its lower edge is two cell heights under the content's
    // top, hence the + 1.
    const Rect box{whole.x + static_cast<float>(cell % columnCnt) * width,
                   whole.yMax() - static_cast<float>(cell / columnCnt + 1) * cellHeight, width, cellHeight};
    const View listBaseBG = grid.content().group(fmt::format("cell{}", cell), box);

    // Regular is the default; mascot banners never come here, as `buildMascot` binds their own
    // handler.
    void (RankingList::*tap)(int) = &RankingList::OnStandTap;
    if (family == RankingRSKind::Super) tap = &RankingList::OnSuperBannerTap;
    if (family == RankingRSKind::Special) tap = &RankingList::OnEventTap;
    // The banner takes 95% of its space, and moving it down by 2.5% leaves equal gaps above and
    // below.
    auto& banner = listBaseBG.button("listBase", "banner_null", bind(tap, index))
                       .sized(0.95f * width, 0.95f * bannerHeight)
                       .at(0.5f, 1, Anchor::UpperCenter)
                       .moved(0, -0.025f * bannerHeight)
                       .sound("tap");
    if (!info.imagePath.empty()) banner.setDlBannerTexture(info.imagePath, info.imageVersion);
    // The badges stand on the banner's right end, which the banners keep free for them.
    listBaseBG.picture("listEnd", "icon_015").scaled(0.8f).on(banner, 1, 0.5f, Anchor::MiddleRight).shown(reward);
    // Shares its place with `listEnd`, so the conditions exclude each other: with `reward` set
    // only the other badge shows, and an entered ranking without `reward` shows neither.
    listBaseBG.picture("listNotEntried", "icon_040")
        .scaled(0.8f)
        .on(banner, 1, 0.5f, Anchor::MiddleRight)
        .shown(!reward && !entried);
    listBaseBG.text("listFont", std::move(period), 50)
        .fitted(0.95f * width, listFontScaleY * bannerHeight)
        .at(0.5f, listFontScaleY / (1 + listFontScaleY), Anchor::UpperCenter)
        .moved(0, -2);
}

// The banners

void RankingList::OnStandTap(int index) {
    const auto& rankings = catalogue().rankRegularInfoList;
    // The index dates from when the banner was built, so it is checked against the list as it is
    // now.
    if (index < 0 || index >= static_cast<int>(rankings.size())) return;
    const RankingRegularInfo& info = rankings[index];
    AppGameData& game = AppFunc::getGameData();
    game.m_rankingId = info.id;
    game.m_rankingRSKind = RankingRSKind::Regular;
    game.m_zazazoId = info.id;
    tappedRankingInfo = TappedRankingInfo{info.id, RankingRSKind::Regular};
    root().openStandings(RankingRankTabKind::Own);
}

void RankingList::OnEventTap(int index) {
    const auto& rankings = catalogue().rankSpecialInfoList;
    if (index < 0 || index >= static_cast<int>(rankings.size())) return;
    const RankingSpecialInfo& info = rankings[index];
    AppGameData& game = AppFunc::getGameData();
    game.m_rankingId = info.id;
    game.m_rankingRSKind = RankingRSKind::Special;
    tappedRankingInfo = TappedRankingInfo{info.id, RankingRSKind::Special};
    // Event rankings, and contests once their results are out, have standings; a running contest is voted in.
    if (info.kind != RankingInfoKind::Avatar || info.status >= 2) {
        game.m_zazazoId = info.id;
        return root().openStandings(RankingRankTabKind::Own);
    }
    // The voting screen gets `zazazoId` from the record, not the ranking's own id, which goes into
    // the shared data only on the way to the standings.
    root().openVote(info.zazazoId);
}

void RankingList::OnSuperBannerTap(int index) {
    const auto& rankings = catalogue().rankSuperInfoList;
    if (index < 0 || index >= static_cast<int>(rankings.size())) return;
    const RankingSuperInfo& info = rankings[index];
    openContestBacked(RankingRSKind::Super, info.id, info.status, info.zazazoId);
}

void RankingList::OnMascotBannerTap(int index) {
    const auto& rankings = catalogue().rankMascotInfoList;
    if (index < 0 || index >= static_cast<int>(rankings.size())) return;
    const RankingMascotInfo& info = rankings[index];
    openContestBacked(RankingRSKind::Mascot, info.id, info.status, info.zazazoId);
}

// Super and mascot rankings differ only in the family stored. Selection and note are set before
// either screen opens, since both routes depend on them: status 2 leads to the standings on the
// High tab, status 1 to the vote.
void RankingList::openContestBacked(RankingRSKind family, int id, int status, int contestId) {
    AppGameData& game = AppFunc::getGameData();
    game.m_rankingId = id;
    game.m_rankingRSKind = family;
    tappedRankingInfo = TappedRankingInfo{id, family};
    if (status >= 2) {
        game.m_zazazoId = id;
        return root().openStandings(RankingRankTabKind::High);
    }
    // `openVote` takes no tab, so the tab is left in the shared data instead of being passed
    // along.
    game.m_rankingRankTabKind = RankingRankTabKind::Own;
    root().openVote(contestId);
}

// Out of the scene

void RankingList::OnFarm() {
    goToOwnFarm(FarmType::Single);
}

void RankingList::OnFriend() {
    goToFriendList();
}

void RankingList::OnGift() {
    // A profile opened from the standings may have left another user selected.
    AppFunc::getGameData().m_selectUserId = AppFunc::getUserData().m_user.id;
    goToGiftBox();
}

} // namespace grelo
