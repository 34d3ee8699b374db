#include <gtest/gtest.h>

#include "engine/scene/world.h"
#include "game/bonuses/farm_login_bonus_steps.h"
#include "game/core/screen_geometry.h"
#include "game/ui/widgets/widget.h"
#include "support/game_test.h"

namespace grelo {
namespace {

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

class LoginBonusCalendar : public GameTest {};

// The calendar's pieces stand touching each other at their places: none may cover another or leave the screen.
TEST_F(LoginBonusCalendar, ItsPiecesStayApartAndOnTheScreen) {
    launch();
    play(
        "player farmer\nserver set login_bonus 3 10\ninclude common/farm.steps\n"
        "wait tappable FarmLoginBonusCalendar/yesBtn");
    Node& calendar = *world().find("FarmLoginBonusCalendar");
    std::vector<std::pair<std::string, Rect>> pieces;
    const std::pair<const char*, const char*> places[] = {
        {"", "titleMonthBG"},  {"", "periodBG"},      {"", "scrollSplitBG"}, {"", "scrollSplitBG2"}, {"", "copy"},
        {"thisGetItem", "BG"}, {"nextGetItem", "BG"}, {"", "lbTotalBtn"},    {"", "yesBtn"},
    };
    for (const auto& [group, name] : places) {
        Node* within = *group ? calendar.FindDeep(group) : &calendar;
        const Node* node = within ? within->FindDeep(name) : nullptr;
        ASSERT_NE(node, nullptr) << group << "/" << name;
        // Touching edges are meant; a sliver of rounding is not an overlap.
        const Rect box = node->get<Widget>()->bounds();
        pieces.emplace_back(*group ? std::string(group) + "/" + name : name,
                            Rect{box.x + 0.5f, box.y + 0.5f, box.width - 1, box.height - 1});
    }
    const Rect screen = screenGeometry().designRect();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const auto& [name, box] = pieces[i];
        EXPECT_TRUE(screen.contains(box.min()) && screen.contains(box.max())) << name;
        for (std::size_t j = i + 1; j < pieces.size(); ++j) {
            EXPECT_FALSE(box.overlaps(pieces[j].second)) << name << " and " << pieces[j].first;
        }
    }
}

} // namespace
} // namespace grelo
