/*
 * Checks the rules for presents as plain functions, without a running game: the wait until the
 * next free present, the kinds and sorts of the chooser, and the friendship gained. The present
 * time is passed in, so no result depends on a clock.
 */
#include <gtest/gtest.h>

#include "game/core/dates.h"
#include "game/friends/presents/present_rules.h"

namespace grelo {
namespace {

TEST(PresentRules, MinutesLeftFollowTheStrictTestOfTheSend) {
    const DateTime last = CommonFunc::setDateTime("2025-04-15 10:00:00");
    // The interval and the time since the last present are in seconds, the result in minutes, with
    // -1 once the interval is over. Four hours with one gone would leave 180 minutes, which is
    // given as 60.
    const struct {
        int interval;
        int secondsAfter;
        int minutes;
    } cases[] = {
        {3600, 3570, 1},                        // 30 s left round up to a minute
        {3600, 3000, 10},                       // whole minutes
        {3600, 3001, 10},                       // 599 s
        {3600, 3599, 1},  {3600, 3600, -1},     // over as the send sees it: a free present, no charge
        {3600, 3690, -1}, {4 * 3600, 3600, 60}, // capped at an hour
        {3600, 0, 60},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(presentMinutesLeft("2025-04-15 10:00:00", c.interval, last.addSeconds(c.secondsAfter)), c.minutes)
            << c.interval << " " << c.secondsAfter;
    }
    EXPECT_FALSE(presentIntervalRuns("", 3600, last)) << "never sent";
}

TEST(PresentRules, CropRanksAndSortCycle) {
    EXPECT_EQ(cropItemKind(CropRankEnum::Seed), ItemKind::Crop);
    EXPECT_EQ(cropItemKind(CropRankEnum::A), ItemKind::CropA);
    EXPECT_EQ(cropItemKind(CropRankEnum::S), ItemKind::CropS);

    using IdxList::Sort;
    std::vector<Sort> object, crop;
    // The body stores the sort after s, so the starting one comes last and closes the round: three
    // steps for objects, four for crops.
    for (Sort s = Sort::UpdateTimeDesc; object.size() < 3;) object.push_back(s = nextPresentSort(s, ItemKind::Object));
    for (Sort s = Sort::UpdateTimeDesc; crop.size() < 4;) crop.push_back(s = nextPresentSort(s, ItemKind::Crop));
    EXPECT_EQ(object, (std::vector{Sort::HarvestUpDesc, Sort::ItemNum, Sort::UpdateTimeDesc}));
    EXPECT_EQ(crop, (std::vector{Sort::RareDesc, Sort::RareAsc, Sort::ItemNum, Sort::UpdateTimeDesc}));
    // A sort outside the round comes back unchanged.
    EXPECT_EQ(nextPresentSort(Sort::LockItem, ItemKind::Avatar), Sort::LockItem);
}

TEST(PresentRules, FriendshipGainIsNeverBelowOneAndFollowsTheEvent) {
    EXPECT_EQ(presentFriendshipGain(0, 100), 1);
    EXPECT_EQ(presentFriendshipGain(2, 100), 2);
    // 3 at 150 percent is 4.5, cut down to 4.
    EXPECT_EQ(presentFriendshipGain(3, 150), 4);
}

} // namespace
} // namespace grelo
