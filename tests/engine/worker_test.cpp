/*
 * Posts jobs to a Worker that a World provides and checks what comes back. A job's first function
 * runs off the main thread, and its second receives the result on the main thread during runFrame.
 * Most of the flow is therefore post, wait until the jobs have finished, then run one frame to see
 * what is handed over. The last test instead destroys the World while a job is still running.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <memory>
#include <semaphore>
#include <thread>

#include "engine/base/fault.h"
#include "engine/scene/worker.h"

namespace grelo {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class Recorder : public Component {};

class WorkerTest : public testing::Test {
protected:
    World world;
    Worker& work = world.provide<Worker>();
};

TEST_F(WorkerTest, HandsResultsOverOnTheMainThreadInOrderAtTheNextFrame) {
    const std::thread::id main = std::this_thread::get_id();
    std::vector<int> results;
    // Sized before the first post: each job writes only its own element, so the vector is not
    // resized while jobs hold a reference to it.
    std::vector<std::thread::id> ranOn(3);
    for (int i = 0; i < 3; ++i) {
        work.post<int>(
            [i, &ranOn] {
                ranOn[static_cast<std::size_t>(i)] = std::this_thread::get_id();
                // The sleeps shrink from 3 to 1 ms, so jobs running side by side would tend to
                // finish in reverse, yet the results must arrive in posting order.
                std::this_thread::sleep_for(std::chrono::milliseconds(3 - i));
                return i * 10;
            },
            [&](int result) {
                EXPECT_EQ(std::this_thread::get_id(), main);
                results.push_back(result);
            });
    }
    // A job that has already run still counts as in flight until its result is handed over, so
    // this holds whatever the timing.
    EXPECT_EQ(work.inFlight(), 3u);
    work.wait();
    EXPECT_THAT(results, IsEmpty()) << "nothing is handed over between frames";
    world.runFrame();
    EXPECT_THAT(results, ElementsAre(0, 10, 20));
    EXPECT_EQ(work.inFlight(), 0u);
    for (const std::thread::id id : ranOn) EXPECT_NE(id, main);
}

TEST_F(WorkerTest, AGoneOwnerHearsNothingAndAFailedJobIsAFault) {
    // Every job has finished before the frame, the owners are destroyed but not yet freed: the worst timing.
    Node& owner = world.scene().addChild("owner");
    Node& destroyedByAnEarlierResult = world.scene().addChild("destroyed by an earlier result");
    const Node& under = destroyedByAnEarlierResult.spawn<Recorder>("under").node();
    std::vector<std::string> heard;
    const auto hear = [&](std::string text) { heard.push_back(text); };
    work.post<std::string>([] { return std::string("for the destroyed"); }, bindTo(owner, hear));
    work.post<std::string>([]() -> std::string { throw Fault("damaged"); }, hear);
    work.post<std::string>([] { return std::string("destroys"); },
                           [&](std::string text) {
                               hear(text);
                               destroyedByAnEarlierResult.destroy();
                           });
    work.post<std::string>([] { return std::string("for a node under it"); }, bindTo(under, hear));
    work.post<std::string>([] { return std::string("for its component"); },
                           under.get<Recorder>()->bind([&](std::string text) { hear(text); }));
    work.post<std::string>([] { return std::string("after"); }, hear);
    work.wait();
    owner.destroy();
    world.runFrame();
    // The third callback destroys a node in the middle of the hand-over, so the two results bound
    // beneath that node must be dropped within the same frame.
    EXPECT_THAT(heard, ElementsAre("destroys", "after"));
    EXPECT_THAT(takeFaults(), ElementsAre(HasSubstr("damaged")));
    EXPECT_EQ(work.inFlight(), 0u);
}

TEST(WorkerEnd, FinishesTheRunningJobAndDropsTheRest) {
    struct AtItsEnd {
        std::function<void()> then;
        ~AtItsEnd() { then(); }
    };
    std::atomic<int> ran = 0;
    std::binary_semaphore started{0};
    std::binary_semaphore restDropped{0};
    bool sawTheRestDropped = false;
    int heard = 0;
    {
        World world;
        Worker& work = world.provide<Worker>();
        work.post<int>(
            [&] {
                started.release();
                // Only dropping the next job lets this one end, so none of the rest can run after it. The bound
                // keeps a broken end from hanging the suite.
                sawTheRestDropped = restDropped.try_acquire_for(30s);
                return ++ran;
            },
            [&](int) { ++heard; });
        // Copies of the job's closure share this one object, so its destructor releases the
        // semaphore only when the last copy is gone.
        auto whenDropped = std::make_shared<AtItsEnd>([&] { restDropped.release(); });
        work.post<int>([&, whenDropped = std::move(whenDropped)] { return ++ran; }, [&](int) { ++heard; });
        for (int i = 0; i < 50; ++i) {
            work.post<int>([&] { return ++ran; }, [&](int) { ++heard; });
        }
        // Without this the World could end before the first job starts, and that job might be
        // dropped too.
        started.acquire();
    }
    EXPECT_TRUE(sawTheRestDropped);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(heard, 0);
}

} // namespace
} // namespace grelo
