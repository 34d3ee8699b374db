/*
 * Checks how the task runner counts, stops and paces coroutines, with a World stepped by hand one
 * frame at a time. Tasks hold a counted load while suspended, so the runner's counter shows which
 * are still alive after a stop or a scene change. Decoding tasks record the frame in which their
 * turn came.
 */
#include "game/core/task_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace grelo {
namespace {

using TaskDefine::CKey;
using TaskDefine::Key;

// The count lives in the coroutine's own frame, so it is given back whether the wait runs out or
// the task is destroyed midway.
Task loadFor(int frameCount) {
    const TaskRunner::CountedLoad counted;
    co_await frames(frameCount);
}

TEST(TaskRunner, StopsByKeyGroupAndSceneAndGivesEachCountBackOnce) {
    World world;
    world.loadScene("Gacha");
    world.runFrame();
    TaskRunner& runner = taskRunner();
    runner.start(CKey::GUI2DSPRITE_BASE, Key::GACHA_TAB, loadFor(100));
    runner.start(CKey::GUI2DSPRITE_BASE, Key::GACHA_TOP, loadFor(100));
    runner.start(CKey::COMMON_FUNC, Key::GACHA_TAB, loadFor(100));
    runner.start(CKey::COMMON_FUNC, Key::INTERIOR, loadFor(1));
    runner.start(CKey::NONE, Key::ALL, loadFor(5));
    EXPECT_EQ(runner.m_asynCount(), 5);

    world.runFrame();
    EXPECT_EQ(runner.m_asynCount(), 4);
    runner.RunBulk(CKey::GUI2DSPRITE_BASE, Key::GACHA_TAB);
    // No task was started under this key, so the count drops by one for the two calls together.
    runner.RunBulk(CKey::FARM_IMAGE_DATA);
    EXPECT_EQ(runner.m_asynCount(), 3);
    runner.RunBulk(CKey::GUI2DSPRITE_BASE);
    EXPECT_EQ(runner.m_asynCount(), 2);

    world.loadScene("Title");
    world.runFrame();
    EXPECT_EQ(runner.m_asynCount(), 1) << "only the task without a group outlives the scene";
    for (int frame = 0; frame < 5; ++frame) world.runFrame();
    EXPECT_EQ(runner.m_asynCount(), 0);
}

// The vector is held by reference across the suspension, so it must outlive the task.
Task decodeInTurn(std::vector<std::int64_t>& frames) {
    co_await taskRunner().decodingTurn();
    frames.push_back(world().frameCount());
}

TEST(TaskRunner, PicturesThatArriveTogetherAreDecodedAFewInEachFrame) {
    World world;
    world.loadScene("Title");
    world.runFrame();
    std::vector<std::int64_t> frames;
    for (int picture = 0; picture < 5; ++picture) taskRunner().start(CKey::NONE, Key::ALL, decodeInTurn(frames));
    for (int frame = 0; frame < 4; ++frame) world.runFrame();

    ASSERT_EQ(frames.size(), 5u);
    // Five pictures at two a frame come out as 2, 2 and 1.
    EXPECT_EQ(std::ranges::count(frames, frames[0]), 2);
    EXPECT_EQ(std::ranges::count(frames, frames[2]), 2);
    EXPECT_LT(frames[0], frames[2]);
    EXPECT_LT(frames[2], frames[4]);
}

} // namespace
} // namespace grelo
