#include "game/core/task_runner.h"

#include <gtest/gtest.h>

namespace grelo {
namespace {

using TaskDefine::CKey;
using TaskDefine::Key;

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

} // namespace
} // namespace grelo
