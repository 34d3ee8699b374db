/*
 * Checks the wording of a remaining time given in seconds, and the order in which visits are
 * listed under each kind of sorting.
 */
#include <gtest/gtest.h>

#include "game/farm/actions/crop_menu.h"
#include "game/farm/actions/visit_list.h"
#include "support/game_test.h"

namespace grelo {
namespace {

using ActionLists = GameTest;

TEST_F(ActionLists, TimeLeftRoundsTheLastSecondsUpAndIsNeverNegative) {
    launchEmpty();
    // Exactly 86400 seconds still reads as 24 hours; one second more switches to days and hours.
    // Below that, 3720 seconds are 62 minutes, so 1 hour and 2 minutes.
    const std::pair<int, const char*> cases[] = {
        {-7200, "0小時0分鐘"}, {0, "0小時0分鐘"},      {59, "0小時1分鐘"},
        {3720, "1小時2分鐘"},  {86400, "24小時0分鐘"}, {86401, "1天0小時"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(timeLeftText(seconds), text) << seconds;
}

TEST_F(ActionLists, VisitsAreSortedByLoginOrFriendship) {
    launchEmpty();
    VisitList list;
    list.zazazoCouples = {{.coupleIdx = 1, .friendship = 5, .lastLoginDttm = ""},
                          {.coupleIdx = 2, .friendship = 9, .lastLoginDttm = "2025-05-01 10:00:00"},
                          {.coupleIdx = 3, .friendship = 1, .lastLoginDttm = "2025-05-02 09:00:00"}};
    const auto order = [&](SortKind kind) {
        list.sortBy(kind);
        std::vector<int> indexes;
        for (const auto& couple : list.zazazoCouples) indexes.push_back(couple.coupleIdx);
        return indexes;
    };
    // Both kinds sort from the highest down: friendships 5, 9 and 1 give couples 2, 1, 3.
    EXPECT_EQ(order(SortKind::Login), (std::vector{3, 2, 1}));
    EXPECT_EQ(order(SortKind::Friendship), (std::vector{2, 1, 3}));
}

} // namespace
} // namespace grelo
