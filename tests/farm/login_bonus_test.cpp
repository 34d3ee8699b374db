#include <gtest/gtest.h>

#include "game/bonuses/farm_login_bonus_steps.h"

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

} // namespace
} // namespace grelo
