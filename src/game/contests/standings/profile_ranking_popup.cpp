/*
 * Merges two kinds of ranking result into one row type and draws them a page at a time. The rows
 * outlive the view: `setInfo` may come before or after `InitView`, and whichever runs second draws
 * the list. Turning a page calls `setList` again, which rebuilds the rows from the pager's range.
 */
#include "game/contests/standings/profile_ranking_popup.h"

#include <fmt/format.h>

#include "game/core/text.h"
#include "game/ui/kit/pager.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

constexpr int rowsPerPage = 3;
constexpr int fontSize = 48;

} // namespace

ProfileRankingPopup::ProfileRankingPopup() : Popup({.size = {0.50535f, 0.88291f}, .depth = 5, .hidesMenu = true}) {}

void ProfileRankingPopup::InitView(const View& view) {
    view.picture("title", "parts_103").at(0.5f, 0.93f);
    view.button("endBtn", "button_193", bind(&ProfileRankingPopup::OnNo)).at(0.5f, 0.12f).sound("back");
    list_ = view.group("List");
    pager_ = view.add<Pager>(
        "pager", PagerStyle{.perPage = rowsPerPage, .place = {0.5f, 0.86f}, .spread = 0.25f, .arrowRise = 0.02f},
        bind(&ProfileRankingPopup::setList));
    // The pager must exist and know the count before `setList` asks it for a range. Rows given
    // before the view was built are counted here.
    pager_->setCount(rankComList.size());
    setList();
}

void ProfileRankingPopup::setInfo(const std::vector<RankingRegularResultItemInfo>& regular,
                                  const std::vector<RankingSpecialResultItemInfo>& special) {
    rankComList.clear();
    for (const auto& result : special)
        rankComList.push_back(
            {result.id, result.name, result.status, result.rank, result.score, result.end, RankingRSKind::Special});
    // A regular result brings no end flag to this row, so it is set to false.
    for (const auto& result : regular)
        rankComList.push_back(
            {result.id, result.name, result.status, result.rank, result.score, false, RankingRSKind::Regular});
    // Without a view there is nothing to redraw, and `InitView` will pick the rows up.
    if (!pager_) return;
    pager_->setCount(rankComList.size());
    // Back to the first page, since the page on show may not exist in a shorter list.
    pager_->setPage(0);
    setList();
}

// A status outside 0 to 2 gives an empty text, so the row is still drawn with that field blank.
std::string ProfileRankingPopup::statusText(int status) {
    switch (status) {
    case 0: return T::_("ProfileRankingPopup#418");
    case 1: return T::_("ProfileRankingPopup#419");
    case 2: return T::_("ProfileRankingPopup#420");
    default: return {};
    }
}

// Whether the user took part is told from the rank alone, by the same 0 that `rankText` tests, so
// the two texts of a row agree.
std::string ProfileRankingPopup::joinText(int rank) {
    return rank == 0 ? T::_("ProfileRankingPopup#435") : T::_("ProfileRankingPopup#436");
}

std::string ProfileRankingPopup::rankText(int rank) {
    return rank == 0 ? T::_("ProfileRankingPopup#451") : T::_("ProfileRankingPopup#450", rank);
}

void ProfileRankingPopup::setList() {
    list_.clear();
    for (std::size_t index = pager_->first(); index < pager_->last(); ++index) {
        const RankComList& row = rankComList.at(index);
        // The place on the page, not in the whole list: with three to a page, index 4 on the
        // second page is place 1.
        const int place = static_cast<int>(index - pager_->first());
        auto& base = list_.picture(fmt::format("row{}", place), "parts_102").at(0.5f, 0.72f);
        // Rows step down by 1.05 of their height, which leaves a gap of a twentieth between them.
        base.moved(0, -1.05f * base.height() * static_cast<float>(place));
        const View inside = base.inside();
        // The width limit of the four lower texts. Right-aligned at 0.4606 and 0.9606, they reach
        // left to 0.0206 and 0.5206, so the two columns stay 0.06 apart.
        const float half = 0.44f * inside.width();
        inside.text("name", row.name, fontSize)
            .at(0.0252f, 0.8023f, Anchor::MiddleLeft)
            .verbatim()
            .fitted(0.95f * inside.width());
        inside.text("status", statusText(row.status), fontSize).at(0.4606f, 0.4767f, Anchor::MiddleRight).fitted(half);
        inside.text("join", joinText(row.rank), fontSize).at(0.9606f, 0.4767f, Anchor::MiddleRight).fitted(half);
        inside.text("rank", rankText(row.rank), fontSize).at(0.4606f, 0.1744f, Anchor::MiddleRight).fitted(half);
        inside.text("score", fmt::format("{}", row.score), fontSize)
            .at(0.9606f, 0.1744f, Anchor::MiddleRight)
            .verbatim()
            .fitted(half);
    }
}

void ProfileRankingPopup::OnNo() {
    Hide();
}

} // namespace grelo
