#include "game/core/singleton.h"

#include <gtest/gtest.h>

#include <string>

namespace grelo {
namespace {

class Keeper : public Component {
public:
    static constexpr const char* typeName = "Keeper";
};

int keepersIn(const Node& node) {
    int count = node.get<Keeper>() ? 1 : 0;
    for (const auto& each : node.children()) count += keepersIn(*each);
    return count;
}

// One component outlives the scenes; once its node is gone a read says so and answers nothing, and nothing is made
// again, however often it is asked.
TEST(PersistentSingleton, OutlivesTheScenesAndIsNothingOnceDestroyed) {
    World world;
    world.loadScene("Title");
    world.runFrame();
    Keeper* first = PersistentSingleton<Keeper>::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->node().name, "(singleton) Keeper");
    world.loadScene("MainFarm");
    world.runFrame();
    EXPECT_EQ(PersistentSingleton<Keeper>::Instance(), first);
    EXPECT_EQ(keepersIn(world.persistent()) + keepersIn(world.scene()), 1);

    first->node().destroy();
    world.runFrame();
    testing::internal::CaptureStderr();
    EXPECT_EQ(PersistentSingleton<Keeper>::Instance(), nullptr);
    EXPECT_EQ(PersistentSingleton<Keeper>::Instance(), nullptr);
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("[Singleton] Instance 'Keeper' already destroyed on application quit. Won't create again - "
                          "returning null."),
              std::string::npos)
        << logged;
    EXPECT_EQ(keepersIn(world.persistent()) + keepersIn(world.scene()), 0);
}

} // namespace
} // namespace grelo
