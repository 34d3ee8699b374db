#include <gmock/gmock.h>

#include <atomic>
#include <thread>

#include "engine/base/fault.h"
#include "engine/scene/worker.h"

namespace grelo {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class WorkerTest : public testing::Test {
protected:
    World world;
    Worker& work = world.provide<Worker>();
};

TEST_F(WorkerTest, HandsResultsOverOnTheMainThreadInOrderAtTheNextFrame) {
    const std::thread::id main = std::this_thread::get_id();
    std::vector<int> results;
    std::vector<std::thread::id> ranOn(3);
    for (int i = 0; i < 3; ++i) {
        work.post<int>(
            [i, &ranOn] {
                ranOn[static_cast<std::size_t>(i)] = std::this_thread::get_id();
                std::this_thread::sleep_for(std::chrono::milliseconds(3 - i));
                return i * 10;
            },
            [&](int result) {
                EXPECT_EQ(std::this_thread::get_id(), main);
                results.push_back(result);
            });
    }
    EXPECT_EQ(work.inFlight(), 3u);
    work.wait();
    EXPECT_THAT(results, IsEmpty()) << "nothing is handed over between frames";
    world.runFrame();
    EXPECT_THAT(results, ElementsAre(0, 10, 20));
    EXPECT_EQ(work.inFlight(), 0u);
    for (const std::thread::id id : ranOn) EXPECT_NE(id, main);
}

TEST_F(WorkerTest, AGoneOwnerHearsNothingAndAFailedJobIsAFault) {
    Node& owner = world.scene().addChild("owner");
    std::vector<std::string> heard;
    work.post<std::string>([] { return std::string("for the gone"); },
                           bindTo(owner, [&](std::string text) { heard.push_back(text); }));
    work.post<std::string>([]() -> std::string { throw Fault("damaged"); },
                           [&](std::string text) { heard.push_back(text); });
    work.post<std::string>([] { return std::string("after"); }, [&](std::string text) { heard.push_back(text); });
    owner.destroy();
    world.runFrame(); // frees the owner
    work.wait();
    world.runFrame();
    EXPECT_THAT(heard, ElementsAre("after"));
    EXPECT_THAT(takeFaults(), ElementsAre(HasSubstr("damaged")));
}

TEST(WorkerEnd, FinishesTheRunningJobAndDropsTheRest) {
    std::atomic<int> ran = 0;
    std::atomic<bool> started = false;
    int heard = 0;
    {
        World world;
        Worker& work = world.provide<Worker>();
        work.post<int>(
            [&] {
                started = true;
                std::this_thread::sleep_for(100ms);
                return ++ran;
            },
            [&](int) { ++heard; });
        for (int i = 0; i < 50; ++i) {
            work.post<int>([&] { return ++ran; }, [&](int) { ++heard; });
        }
        while (!started) std::this_thread::yield();
    }
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(heard, 0);
}

} // namespace
} // namespace grelo
