/*
 * Checks which steps a login bonus shows and that its pop-ups lay out their pieces without
 * overlap. The span test feeds hand-made records straight to spanOf. The layout tests drive the
 * running game with step scripts, collect the named widgets with piecesNamed and pass them to
 * expectApartAndOnTheScreen. A bonus is set on the server before the scene that shows it is
 * entered, and a pop-up is measured once the game is idle or its button can be tapped.
 */
#include <set>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/scene/world.h"
#include "game/bonuses/farm_login_bonus_calendar.h"
#include "game/bonuses/farm_login_bonus_steps.h"
#include "game/core/screen_geometry.h"
#include "game/ui/widgets/widget.h"
#include "support/game_test.h"

namespace grelo {
namespace {

// The expected numbers are the first index, the index past the last, and today's index. Ten steps
// on day 4 give 3, 8, 3. On day 8 the window slides back to 5..10 to stay full, with today at 7.
// Day 99 is held to the last step, index 9.
TEST(LoginBonusSeries, ShowsUpToFiveStepsFromToday) {
    const struct {
        int steps, day;
        FarmLoginBonusSeries::Span span;
    } cases[] = {
        {10, 4, {3, 8, 3}}, {10, 8, {5, 10, 7}}, {10, 99, {5, 10, 9}}, {5, 2, {0, 5, 1}}, {3, 2, {0, 3, 1}}, {0, 1, {}},
    };
    for (const auto& [steps, day, span] : cases) {
        LoginBonusInfo record;
        record.step = day;
        for (int cond = 1; cond <= steps; ++cond) record.lists.push_back({.cond = cond});
        EXPECT_EQ(FarmLoginBonusSeries::spanOf(record), span) << steps << " steps, day " << day;
    }
}

using Pieces = std::vector<std::pair<std::string, Rect>>;

/// Every shown widget under `root` of those names, by its path.
Pieces piecesNamed(const Node& root, const std::set<std::string_view>& names) {
    Pieces found;
    // The lambda takes itself as an argument to recurse, which needs the written return type. A
    // hidden child is skipped with its whole subtree, and the root itself is not collected.
    const auto visit = [&](const auto& self, const Node& node) -> void {
        for (const auto& child : node.children()) {
            if (!child->activeSelf()) continue;
            if (const Widget* widget = child->get<Widget>(); widget && names.contains(child->name)) {
                // Touching edges are meant; a sliver of rounding is not an overlap.
                const Rect box = widget->bounds();
                // Half a unit comes off each side: boxes 0..100 and 100..200 become 0.5..99.5 and
                // 100.5..199.5.
                found.emplace_back(child->path(), Rect{box.x + 0.5f, box.y + 0.5f, box.width - 1, box.height - 1});
            }
            self(self, *child);
        }
    };
    visit(visit, root);
    return found;
}

/// The pieces stand touching each other at their places: none may cover another or leave the screen.
void expectApartAndOnTheScreen(const Pieces& pieces, std::size_t expected) {
    // Without the count, a renamed or hidden widget would drop out and the checks below would pass
    // on fewer pieces.
    EXPECT_EQ(pieces.size(), expected);
    const Rect screen = screenGeometry().designRect();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const auto& [name, box] = pieces[i];
        EXPECT_TRUE(screen.contains(box.min()) && screen.contains(box.max())) << name;
        for (std::size_t j = i + 1; j < pieces.size(); ++j) {
            EXPECT_FALSE(box.overlaps(pieces[j].second)) << name << " and " << pieces[j].first;
        }
    }
}

class LoginBonusLayout : public GameTest {};

TEST_F(LoginBonusLayout, ThePiecesOfEachBonusStayApartAndOnTheScreen) {
    launch();
    play("player farmer\nserver set login_bonus 2 6\ninclude common/farm.steps\nwait idle");
    expectApartAndOnTheScreen(
        piecesNamed(*world().find("FarmLoginBonusSeries"), {"title", "explain0", "panel", "yesBtn"}), 8);

    // The series is closed before the next bonus is set; entering the farm again brings up the
    // calendar.
    play(
        "tap FarmLoginBonusSeries/yesBtn\nwait idle\nserver set login_bonus 3 10\nscene MainFarm\n"
        "wait tappable FarmLoginBonusCalendar/yesBtn");
    expectApartAndOnTheScreen(
        piecesNamed(*world().find("FarmLoginBonusCalendar"), {"titleMonthBG", "periodBG", "scrollSplitBG",
                                                              "scrollSplitBG2", "copy", "BG", "lbTotalBtn", "yesBtn"}),
        9);

    play("tap lbTotalBtn\nwait tappable FarmLoginBonusTotal/yesBtn");
    expectApartAndOnTheScreen(
        piecesNamed(*world().find("FarmLoginBonusTotal"), {"title", "arrow", "explain0", "panel", "label", "yesBtn"}),
        8);
}

// A day that no step names keeps today's placeholder picture without an amount; the next reward then comes from the
// server's own next items.
TEST_F(LoginBonusLayout, TodaysPanelKeepsItsPlaceholderWhenNoStepIsToday) {
    launch();
    play("player farmer\ninclude common/farm.steps\nwait idle");
    LoginBonusInfo record{.type = LoginBonusInfo::calendar,
                          .stDttm = "2025-05-01 00:00:00",
                          .edDttm = "2025-05-31 23:59:59",
                          .thisItems = {{.kind = ItemKind::Money, .num = 100}},
                          .nextItems = {{.kind = ItemKind::Money, .num = 300}}};
    for (int cond = 1; cond <= 5; ++cond) record.lists.push_back({.kind = ItemKind::Money, .num = 100, .cond = cond});
    // The steps run from 1 to 5, so 9 matches none of them.
    record.step = 9;
    // Closed, it is hidden, and only a search that takes hidden nodes finds it.
    Node& calendar = *world().find("Base")->FindDeep("FarmLoginBonusCalendar", Node::IncludeInactive);
    calendar.get<FarmLoginBonusCalendar>()->show(record);
    play("wait tappable FarmLoginBonusCalendar/yesBtn");
    Node& today = *calendar.FindDeep("thisGetItem");
    EXPECT_NE(today.FindDeep("item"), nullptr);
    // Hidden nodes are searched too, so an amount that is merely switched off also fails.
    EXPECT_EQ(today.FindDeep("num", Node::IncludeInactive), nullptr);
    EXPECT_NE(calendar.FindDeep("nextGetItem")->FindDeep("num"), nullptr);
}

} // namespace
} // namespace grelo
