#include "game/debug/debug_stop_watch.h"

#include <gtest/gtest.h>

namespace grelo {
namespace {

TEST(DebugStopWatch, EachWatchAddsUpItsRunningStretchesUntilReset) {
    World world;
    auto& clock = world.provide<Clock, SteppedClock>(Clock::Time{});
    DebugStopWatch& watches = DebugStopWatch::Instance();
    EXPECT_EQ(&watches, &DebugStopWatch::Instance());

    watches.Start(DSWType::NORMAL, "load");
    clock.advance(std::chrono::milliseconds(120));
    watches.Start(DSWType::NORMAL, "");
    watches.Start(DSWType::PART, "");
    clock.advance(std::chrono::milliseconds(30));
    watches.Stop(DSWType::NORMAL, "load");
    EXPECT_EQ(watches.elapsedMilliseconds(DSWType::NORMAL), 150) << "a second start does not restart it";
    EXPECT_FALSE(watches.isRunning(DSWType::NORMAL));
    clock.advance(std::chrono::milliseconds(500));
    EXPECT_EQ(watches.elapsedMilliseconds(DSWType::NORMAL), 150) << "a stopped watch keeps its time";
    EXPECT_EQ(watches.elapsedMilliseconds(DSWType::PART), 530) << "the other watch runs on by itself";

    watches.Start(DSWType::NORMAL, "");
    clock.advance(std::chrono::milliseconds(50));
    EXPECT_EQ(watches.elapsedMilliseconds(DSWType::NORMAL), 200);
    watches.Reset(DSWType::NORMAL);
    EXPECT_EQ(watches.elapsedMilliseconds(DSWType::NORMAL), 0);
    EXPECT_FALSE(watches.isRunning(DSWType::NORMAL));

    watches.Start(DSWType::MAX, "ignored");
    watches.Stop(static_cast<DSWType>(7), "ignored");
    watches.Reset(DSWType::MAX);
    EXPECT_FALSE(watches.isRunning(DSWType::MAX));
    EXPECT_TRUE(watches.isRunning(DSWType::PART));
}

} // namespace
} // namespace grelo
