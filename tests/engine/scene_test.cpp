/*
 * Drives a World by hand, one runFrame at a time, and checks how nodes, components, scenes,
 * handles and tasks live and end. Components and coroutines append strings to one shared list,
 * which is compared whole and in order, so a missing, surplus or misplaced call fails the test.
 * Where a test has several stages, the list is emptied between them. A Fault raised inside a frame
 * does not reach the test; it is counted through takeFaults.
 */
#include <gmock/gmock.h>

#include "engine/base/fault.h"
#include "engine/scene/world.h"

namespace grelo {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;
using Events = std::vector<std::string>;

class Recorder : public Component {
public:
    // The note already needs node(), so a component has to be attached to its node before its
    // constructor body runs.
    explicit Recorder(Events& events) : events_(events) { note("made"); }
    void note(const std::string& what) { events_.push_back(node().name + " " + what); }

    // May stay empty: onStep calls it regardless, and an unset one must do nothing and raise no
    // fault.
    Action duringStep;

private:
    void onStart() override { note("start"); }
    void onDestroy() override { note("destroy"); }
    void onStep() override {
        note("step");
        duringStep();
    }

    Events& events_;
};

class SceneTest : public testing::Test {
protected:
    Events taken() { return std::exchange(events, {}); }

    // Declared before the world and so destroyed after it: recorders torn down with the world can
    // still write here.
    Events events;
    World world;
};

TEST_F(SceneTest, ComponentsStartInTheirFirstActiveFrame) {
    world.scene().spawn<Recorder>("a", events);
    auto& hidden = world.scene().spawn<Recorder>("b", events);
    hidden.node().setActive(false);
    world.runFrame();
    EXPECT_THAT(taken(), ElementsAre("a made", "b made", "a start", "a step"));
    EXPECT_EQ(world.find("b"), nullptr);

    hidden.node().setActive(true);
    world.runFrame();
    // "b start" comes before "a step" although a was made first: waiting starts run before the
    // frame's steps.
    EXPECT_THAT(taken(), ElementsAre("b start", "a step", "b step"));
}

TEST_F(SceneTest, AHandlerMayDestroyItsOwnWindow) {
    Node& window = world.scene().addChild("window");
    const Handle<Recorder> button = window.spawn<Recorder>("button", events);
    const Action later = button->bind(&Recorder::note, "late");
    // Bound to a node rather than to a component; it is heard once below, before the window is
    // destroyed, and not after.
    const Action fromWindow = bindTo(window, [&] { events.push_back("window heard"); });
    button->duringStep = [&] {
        fromWindow();
        window.destroy();
        // The second call must change nothing: "button destroy" is expected once.
        window.destroy();
        // Bound to the window or to anything under it, a handler is quiet from the window's destruction on.
        fromWindow();
        later();
        // Replaces the function that is running. The next lines still use its captures, so a
        // running Action has to stay alive until it returns.
        button->duringStep = nullptr;
        EXPECT_EQ(world.find("button"), nullptr);
        // destroy() takes the window out of searches at once but frees it only after the step, so
        // the component can still be used here.
        button->note("still here");
    };
    world.runFrame();
    // By now the button itself is gone; the bound action has to notice that and stay quiet instead
    // of reaching it.
    later();

    EXPECT_THAT(events, ElementsAre("button made", "button start", "button step", "window heard", "button still here",
                                    "button destroy"));
    EXPECT_FALSE(button);
    EXPECT_THROW(button->note("gone"), Fault);
}

TEST_F(SceneTest, AFaultEndsOnlyTheStepThatRaisedIt) {
    world.scene().spawn<Recorder>("a", events).duringStep = [] { throw Fault("broken"); };
    world.scene().spawn<Recorder>("b", events);
    world.runFrame();
    EXPECT_EQ(events.back(), "b step");
    EXPECT_THAT(takeFaults(), SizeIs(1));
}

// What such a frame would draw is torn down as it ends, so it draws nothing.
TEST_F(SceneTest, AHeldSceneSwapsAtTheEndOfTheFrameThatReleasesItAndAFrameThatSwapsIsNotDrawn) {
    world.buildScene = [&](const std::string& name, Node& root) { root.spawn<Recorder>(name, events); };
    world.onSceneUnloaded([&](const std::string& name) { events.push_back(name + " unloaded"); });
    const Handle<Node> kept = world.persistent().addChild("kept");
    const auto draw = [&] { events.push_back("drawn"); };
    world.loadScene("A");
    world.runFrame(draw);
    world.loadScene("B", true);
    world.runFrame(draw);
    // The first frame only swaps A in, so it notes "A made" and is not drawn. The second starts,
    // steps and draws A, because B is held back.
    EXPECT_THAT(taken(), ElementsAre("A made", "A start", "A step", "drawn"));

    world.releaseScene();
    world.runFrame(draw);
    // The old scene gets one more step, then is destroyed and reported unloaded before the new one
    // is built. B starts only in the next frame.
    EXPECT_THAT(taken(), ElementsAre("A step", "A destroy", "A unloaded", "B made"));
    EXPECT_TRUE(kept);

    // Asked for while the frame steps, as a tap does.
    world.find("B")->get<Recorder>()->duringStep = [&] { world.loadScene("C"); };
    world.runFrame(draw);
    EXPECT_THAT(taken(), ElementsAre("B start", "B step", "B destroy", "B unloaded", "C made"));
    world.runFrame(draw);
    EXPECT_THAT(taken(), ElementsAre("C start", "C step", "drawn"));
}

// Reaches into its children as it is destroyed, as a component may.
class CountsChildren : public Component {
public:
    explicit CountsChildren(Events& events) : events_(events) {}
    // Reads the node and its children from the destructor, so both must still be intact when a
    // component is deleted.
    ~CountsChildren() override {
        events_.push_back(node().name + " left with " + std::to_string(node().children().size()) + " children");
    }

private:
    Events& events_;
};

TEST_F(SceneTest, AnOldScenesNodesAreGoneAtTheSwapAndFreedOverTheFramesAfter) {
    world.buildScene = [&](const std::string& name, Node& root) {
        if (name != "A") return;
        Node& farm = root.addChild("farm");
        farm.add<CountsChildren>(events);
        // Each turn adds a tile and a crop, 1400 nodes in all; with the root, the farm and "last"
        // that makes 1403. The farm's own children are the 700 tiles and "last", hence 701.
        for (int i = 0; i < 700; ++i) farm.addChild("tile").addChild("crop");
        farm.spawn<Recorder>("last", events);
    };
    world.loadScene("A");
    world.runFrame();
    // Handles taken before the swap have to turn false at the swap, even though the nodes behind
    // them still wait to be freed.
    const Handle<Node> farm = world.find("farm");
    const Handle<Node> tile = world.find("tile");
    const Handle<Recorder> last = world.find("last")->get<Recorder>();
    taken();

    world.loadScene("B");
    world.runFrame();
    EXPECT_THAT(taken(), ElementsAre("last start", "last step", "last destroy", "farm left with 701 children"));
    EXPECT_FALSE(farm);
    EXPECT_FALSE(tile);
    EXPECT_FALSE(last);
    // The root, the farm, its tiles and crops, and the last.
    EXPECT_EQ(world.nodesToFree(), 1403u);

    // From the frame that first draws the new scene on, a share a frame.
    world.runFrame();
    // One frame must free some nodes but not all of them; two more have to finish the rest.
    EXPECT_THAT(world.nodesToFree(), testing::AllOf(testing::Gt(0u), testing::Lt(1403u)));
    world.runFrame();
    world.runFrame();
    EXPECT_EQ(world.nodesToFree(), 0u);
}

TEST_F(SceneTest, ReparentingKeepsTheWorldPlacement) {
    Node& parent = world.scene().addChild("parent");
    parent.position = {100, 50, -2};
    parent.scale = {2, 2};
    parent.rotation = 90;
    Node& child = world.scene().addChild("child");
    child.position = {100, 70, -3};
    child.setParent(parent);

    // The child lies (0, 20, -1) from the parent. Turning that back by 90 degrees gives (20, 0),
    // and dividing by the scale of 2 gives (10, 0). Depth is neither turned nor scaled, so it
    // stays -1.
    EXPECT_LT(glm::distance(child.position, Vec3(10, 0, -1)), 1e-4f);
    EXPECT_LT(glm::distance(child.worldPosition(), Vec3(100, 70, -3)), 1e-4f);
    EXPECT_EQ(child.worldScale(), Vec2(1, 1));
    // The child is already under the parent, so this would close a loop in the tree.
    EXPECT_THROW(parent.setParent(child), Fault);
    EXPECT_EQ(parent.cloneInto(world.scene()).child("child")->path(), "parent(Clone)/child");
}

// A hidden node, one under it, or one whose own branch is switched off is found only when asked; the node itself
// counts first, and depth comes before the next sibling.
TEST_F(SceneTest, FindDeepPassesOverInactiveNodesUnlessAsked) {
    Node& top = world.scene().addChild("top");
    Node& shut = top.addChild("shut");
    Node& under = shut.addChild("cursor");
    Node& open = top.addChild("open");
    Node& shown = open.addChild("cursor");
    Node& deeper = open.addChild("deep").addChild("deeper");
    shut.setActive(false);

    EXPECT_EQ(top.FindDeep("top"), &top);
    EXPECT_EQ(top.FindDeep("cursor"), &shown);
    // Both cursors qualify now, and the one under "shut" wins because that branch is searched
    // before "open".
    EXPECT_EQ(top.FindDeep("cursor", Node::IncludeInactive), &under);
    EXPECT_EQ(top.FindDeep("deeper"), &deeper);
    EXPECT_EQ(shut.FindDeep("cursor"), nullptr);
    EXPECT_EQ(shut.FindDeep("shut"), nullptr);
    EXPECT_EQ(shut.FindDeep("shut", Node::IncludeInactive), &shut);

    top.setActive(false);
    // The search starts below the inactive node, yet finds nothing: an inactive ancestor counts as
    // well.
    EXPECT_EQ(open.FindDeep("cursor"), nullptr);
    EXPECT_EQ(open.FindDeep("cursor", Node::IncludeInactive), &shown);
    shown.setActive(false);
    top.setActive(true);
    EXPECT_EQ(top.FindDeep("cursor"), nullptr);
}

// Held as a local of a coroutine, it shows when the coroutine's frame is released, whether by
// finishing, by a fault or by being stopped.
struct NoteAtExit {
    Events& events;
    ~NoteAtExit() { events.push_back("left"); }
};

TaskOf<int> answerAfter(int count, Events& events) {
    const NoteAtExit guard{events};
    co_await frames(count);
    // A count of 3 makes this throw after the wait, which gives a test a task that fails in a
    // later frame.
    require(count < 3, "too slow");
    co_return 42;
}

Task ask(int count, Events& events) {
    events.push_back("asked");
    // A fault in the awaited task comes out here, so no answer is noted after it.
    const int answer = co_await answerAfter(count, events);
    events.push_back(std::to_string(answer));
}

// Takes the handle by reference because start() runs the first step before it returns the handle
// to be stored. The wait comes first so that self is set by the time it is used.
Task stopItself(TaskHandle& self, Events& events) {
    co_await nextFrame();
    self.stop();
    // Stopping does not cut the running step short; the task ends at its next co_await.
    events.push_back("ran on");
    co_await nextFrame();
    events.push_back("never");
}

TEST_F(SceneTest, ATaskRunsItsFirstStepAtOnceAndWaitsForOthers) {
    const TaskHandle task = world.scene().add<Component>().start(ask(2, events));
    world.runFrame();
    EXPECT_THAT(taken(), ElementsAre("asked"));
    world.runFrame();
    // "left" precedes "42": the awaited task's locals are gone before the waiting one goes on.
    EXPECT_THAT(taken(), ElementsAre("left", "42"));
    EXPECT_FALSE(task.running());
}

TEST_F(SceneTest, ATaskEndsWithItsOwnerAStopOrAFault) {
    auto& doomed = world.scene().spawn<Component>("doomed");
    auto& owner = world.scene().spawn<Component>("owner");
    doomed.start(ask(2, events));
    owner.start(ask(2, events)).stop();
    owner.start(ask(3, events));
    TaskHandle self;
    self = owner.start(stopItself(self, events));
    doomed.node().destroy();
    // The stopped task releases its locals at once, while the one on the destroyed node has not
    // yet done so.
    EXPECT_THAT(taken(), ElementsAre("asked", "asked", "left", "asked"));

    for (int i = 0; i < 4; ++i) world.runFrame();
    // One "left" belongs to the destroyed node's task, the other to the task whose require failed.
    // Neither gets as far as noting an answer.
    EXPECT_THAT(taken(), ElementsAre("ran on", "left", "left"));
    EXPECT_THAT(takeFaults(), SizeIs(1));
    world.runFrame();
    EXPECT_THAT(events, IsEmpty());
}

} // namespace
} // namespace grelo
