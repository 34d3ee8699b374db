#include "game/contests/ranking/ranking_rule.h"

#include <algorithm>

#include "game/core/dates.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/ui/kit/scroller.h"

namespace grelo {
namespace {

/// The period of the selected ranking.
struct Period {
    DateParts start;
    DateParts end;
    /// 0 for a standing ranking without periods.
    int interval = -1;
    /// The catalogue lacks the ranking, so there is no period to tell.
    bool unknown = true;
};

template <class Info>
const Info* selected(const std::vector<Info>& list) {
    const int id = AppFunc::getGameData().m_rankingId;
    const auto found = std::ranges::find(list, id, &Info::id);
    return found == list.end() ? nullptr : &*found;
}

Period periodOf(const RankingCatalogue& catalogue) {
    Period period;
    auto take = [&](const auto* info) {
        if (!info) return;
        period.unknown = false;
        period.start = CommonFunc::splitDateTime(info->stDttm);
        period.end = CommonFunc::splitDateTime(info->edDttm);
    };
    switch (AppFunc::getGameData().m_rankingRSKind) {
    case RankingRSKind::Regular: {
        const RankingRegularInfo* info = selected(catalogue.rankRegularInfoList);
        take(info);
        if (info) period.interval = info->interval;
        break;
    }
    case RankingRSKind::Special: take(selected(catalogue.rankSpecialInfoList)); break;
    case RankingRSKind::Super: take(selected(catalogue.rankSuperInfoList)); break;
    case RankingRSKind::Mascot: take(selected(catalogue.rankMascotInfoList)); break;
    }
    return period;
}

} // namespace

RankingRule::RankingRule(RankingScene& root) : RankingScreen(root, {}) {}

Task RankingRule::loadOwn() {
    rankingName.clear();
    rankingExplain.clear();
    const Json reply = co_await command("ranking.rule", {selectedRankingField()})
                           .refusal(1, T::_("RankingRule#1251"), wayBack())
                           .otherwise(T::_("RankingRule#1254"), wayBack());
    rankingName = reply["name"].asText("");
    rankingExplain = reply["text"].asText("");
    setList();
}

/// The column, top down: a gap, the name, the period where the ranking has one, the rules.
void RankingRule::setList() {
    if (!isOpen()) return;
    // A mascot ranking's banner spans the header.
    if (AppFunc::getGameData().m_rankingRSKind == RankingRSKind::Mascot) banner->scaled(1.125f, 0.5625f);
    Scroller& column = list();
    column.clear();
    const float width = column.content().width();
    const float textWidth = 0.924f * width;
    constexpr int fontSize = 52;

    auto bar = [&](const char* name, const char* picture) {
        const View row = column.append(name, 48);
        row.picture("bar", picture).at(0.5f, 0.5f).sized(0.96f * width, 40);
    };
    // Each text stands with its general wording (`blank`) until its content fills it.
    auto text = [&](const char* name, const char* blank, std::string content, TextAlignment alignment) {
        const View measure = column.content().group("measure");
        const float height = measure.text("probe", content, fontSize).wrapped(textWidth).height();
        measure.node().destroy();
        const View row = column.append(name, height + 16);
        // Lines keep their alignment inside a block that hangs from the column's centre.
        auto& line = row.text("text", T::_(blank), fontSize).wrapped(textWidth).aligned(alignment);
        line.ChangeText(std::move(content));
        line.at(0.5f, 1, Anchor::UpperCenter).moved(0, -8);
    };

    column.append("nameTextObj", 24);
    // The name line ends with a line break, which leaves a blank line under it.
    text("nameText", "RankingRule#515", T::_("RankingRule#652", rankingName) + "\n", TextAlignment::Center);
    const Period period = periodOf(catalogue());
    if (period.interval != 0 && !period.unknown) {
        bar("limitTimeObj", "parts_097_0");
        const DateParts& st = period.start;
        const DateParts& ed = period.end;
        text("limitTime", "RankingRule#539",
             T::_("RankingRule#715", st.year, st.month, st.day, st.hour, st.minute, ed.year, ed.month, ed.day, ed.hour,
                  ed.minute),
             TextAlignment::Left);
    }
    bar("explainObj", "parts_097_3");
    text("explain", "RankingRule#563", rankingExplain, TextAlignment::Left);
    column.append("lastObj", 24);
}

/// Back to the standings, on the tab that the standings open a mascot ranking on.
void RankingRule::OnList() {
    prelude();
    const bool mascot = AppFunc::getGameData().m_rankingRSKind == RankingRSKind::Mascot;
    root().openStandings(mascot ? RankingRankTabKind::High : RankingRankTabKind::Own);
}

} // namespace grelo
