/*
 * Keeps the four ranking families of the last reply and answers lookups by family and id. `read`
 * fills the lists, `banner` and `selectedBanner` search them, and the free functions turn the
 * selection and its times into a request field or a text. The selected family and id live in the
 * shared AppGameData, so both must be set there before anything "selected" is asked for.
 */
#include "game/contests/ranking/ranking_catalogue.h"

#include <algorithm>

#include "game/core/dates.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"

namespace grelo {
namespace {

// The pointer leads into the vector, so it holds only until the next `read` refills that list.
template <class Info>
const Info* findById(const std::vector<Info>& list, int id) {
    const auto found = std::ranges::find(list, id, &Info::id);
    return found == list.end() ? nullptr : &*found;
}

std::string timeArgs(std::string_view key, std::string_view dttm) {
    const DateParts at = CommonFunc::splitDateTime(dttm);
    return T::_(key, at.month, at.day, at.hour, at.minute);
}

} // namespace

void RankingCatalogue::read(const Json& reply) {
    rankRegularInfoList.clear();
    if (const Json rows = reply["regular"]) setRankingRegularInfo(rankRegularInfoList, rows);
    rankSpecialInfoList.clear();
    if (const Json rows = reply["special"]) setRankingSpecialInfo(rankSpecialInfoList, rows);
    rankSuperInfoList.clear();
    if (const Json rows = reply["super"]) setRankingSuperInfo(rankSuperInfoList, rows);
    rankMascotInfoList.clear();
    if (const Json rows = reply["mascot"]) setRankingMascotInfo(rankMascotInfoList, rows);
}

// Each successful lookup overwrites `found_`, to which the returned pointer leads, so two banners
// can't be held by pointer at once. A failed lookup leaves `found_` as it was.
const RankingBanner* RankingCatalogue::banner(RankingRSKind family, int id) const {
    auto take = [this](const auto* info) -> const RankingBanner* {
        if (!info) return nullptr;
        found_ = {info->imagePath, info->imageVersion};
        return &found_;
    };
    switch (family) {
    case RankingRSKind::Regular: return take(findById(rankRegularInfoList, id));
    case RankingRSKind::Special: return take(findById(rankSpecialInfoList, id));
    case RankingRSKind::Super: return take(findById(rankSuperInfoList, id));
    case RankingRSKind::Mascot: return take(findById(rankMascotInfoList, id));
    }
    return nullptr;
}

const RankingBanner* RankingCatalogue::selectedBanner() const {
    const AppGameData& game = AppFunc::getGameData();
    return banner(game.m_rankingRSKind, game.m_rankingId);
}

CommandField selectedRankingField() {
    const AppGameData& game = AppFunc::getGameData();
    return {game.m_rankingRSKind == RankingRSKind::Regular ? "rid" : "sid", game.m_rankingId};
}

bool hasEnded(std::string_view dttm) {
    // The comparison is strict: a time equal to the server's has not ended yet.
    return CommonFunc::setDateTime(dttm) < CommonFunc::getServerRequestTime();
}

std::string periodText(RankingRSKind family, std::string_view end, std::string_view result, int status, int interval) {
    // Callers whose rankings carry no interval pass -1, which gets past this check.
    if (interval == 0) return "";
    if (!hasEnded(end)) return timeArgs("RankingList#483", end);
    switch (family) {
    case RankingRSKind::Regular: return "";
    case RankingRSKind::Special:
    case RankingRSKind::Super: return status == 2 ? timeArgs("RankingList#507", result) : T::_("RankingList#497");
    case RankingRSKind::Mascot: return status == 2 ? timeArgs("RankingList#531", result) : T::_("RankingList#520");
    }
    return "";
}

} // namespace grelo
