/*
 * Checks the animation holder frame by frame, and then the queue that plays whole shows one after
 * another. The holder tests load a sample animation, call step() and compare the frame reached, so
 * their numbers follow from its length of ten frames, 0 to 9. The staging tests go through the
 * shared appManager() instead: shows are queued first, StagingAction() sets the queue going, and
 * script lines wait for nodes to come and go.
 */
#include "game/core/anim_control.h"

#include "engine/base/fault.h"
#include "game/core/anim_obj_manager.h"
#include "game/core/animation_paths.h"
#include "game/core/animation_staging.h"
#include "support/root_test.h"
#include "support/sample_animation.h"

namespace grelo {
namespace {

class Holder : public RootTest {
protected:
    static AnimControl& make(std::size_t clips = 1) {
        AnimControl& holder = AnimControl::InstantiateAnimation("", world().scene());
        holder.Load(sampleAnimation("sample", clips));
        return holder;
    }
};

TEST_F(Holder, KeepsItsAnimationForAnEmptyPathAndLosesItForAMissingOne) {
    AnimControl& holder = make();
    EXPECT_FALSE(holder.Load(""));
    EXPECT_EQ(holder.GetEndFrame(), 9);
    // The sample has one clip here, so clip 1 does not exist and its end frame reads as 0.
    EXPECT_EQ(holder.GetEndFrame(1), 0);

    EXPECT_FALSE(holder.Load("nothing"));
    EXPECT_EQ(takeFaults().size(), 1u);
    // After the failed load the holder is empty; playing it must do no harm and leave no child
    // node.
    holder.Play(0, 0, 3, 1);
    EXPECT_EQ(holder.GetFrame() + holder.GetAnimationCount(), 0);
    EXPECT_TRUE(holder.node().children().empty());
}

TEST_F(Holder, CarriesItsSettingsToTheNextAnimationAndToCopies) {
    AnimControl& holder = make();
    holder.Pause();
    holder.setHFlip(true);
    // Set twice on purpose: the flip is a state and no toggle, so the scale must still come out as
    // -1.
    holder.setHFlip(true);
    holder.Load(sampleAnimation("next"));
    holder.SetFrame(4);
    AnimControl& copy = *holder.node().cloneInto(world().scene()).get<AnimControl>();
    // The pause outlasts the load and the copying, so three steps leave both at frame 4. Once the
    // copy alone resumes, three more take it to 7.
    step(3);
    EXPECT_EQ(copy.animName(), "next");
    EXPECT_EQ(copy.GetFrame(), 4);
    EXPECT_EQ(copy.node().scale.x, -1);

    copy.Resume();
    step(3);
    EXPECT_EQ(copy.GetFrame(), 7);
    EXPECT_EQ(holder.GetFrame(), 4);
}

TEST_F(Holder, SetFrameKeepsTheClipAndTheNumberOfPlays) {
    // A handle, because the holder destroys itself at the end and a reference would dangle.
    const Handle<AnimControl> holder = make(3);
    holder->Play(0, 2, 0, 2);
    holder->setDestroyAtEnd(true);
    holder->SetFrame(5);
    // Clip 2 plays twice. From frame 5 the first play has 5 frames left and the second has 10, so
    // 14 steps reach the last frame and the 15th ends it.
    step(14);
    EXPECT_EQ(holder->root()->currentClip(), 2);
    step();
    EXPECT_FALSE(holder);
}

TEST_F(Holder, HidingStopsThePlayOnlyWhenItShouldStopAutomatically) {
    AnimControl& holder = make();
    step(2);
    holder.Show(false);
    // Without autoStop, hiding switches off the animation's node but the play goes on; with it,
    // the play halts and the next Show(true) takes it up at the same frame.
    EXPECT_TRUE(holder.isPlaying());
    EXPECT_FALSE(holder.root()->node().activeSelf());

    holder.Show(true);
    holder.autoStop = true;
    const int frame = holder.GetFrame();
    holder.Show(false);
    EXPECT_FALSE(holder.isPlaying());
    holder.Show(true);
    EXPECT_TRUE(holder.isPlaying());
    step(2);
    EXPECT_EQ(holder.GetFrame(), frame + 2);
}

TEST_F(Holder, PlayedOnceHidesRewindsAndStartsItsFollower) {
    AnimControl& first = make();
    AnimControl& second = make();
    auto& player = first.node().add<MultipleAnimation>();
    player.nextAnimationObj = second.node().add<MultipleAnimation>();
    // The follower is stopped beforehand, so that it is the end of the first animation that starts
    // it.
    player.nextAnimationObj->Stop();
    player.nextAnimationFlag = true;

    player.PlayOnce();
    step(11);
    EXPECT_FALSE(first.node().activeSelf());
    EXPECT_EQ(first.GetFrame(), 0);
    EXPECT_TRUE(second.node().activeSelf());
    step(11);
    EXPECT_FALSE(second.node().activeSelf());
}

class Staging : public RootTest {
protected:
    static void queue(const char* path) {
        appManager().StagingPlayerObj.AddStagingObj(AnimeObjBuilder::aboveScreens(appManager().GUI, path).Build());
    }
};

TEST_F(Staging, PlaysShowsInOrderAcrossScenesAndThenItsActionOnce) {
    int ended = 0;
    queue(PathDefine::ANIM_QUEST_CLEAR);
    queue(PathDefine::ANIM_QUEST_START);
    // With a function this sets what runs after the last show; without one, as on the next line,
    // it starts the queue.
    appManager().StagingAction([&ended] { ++ended; });
    appManager().StagingAction();
    play("expect node quest_clear_anim \n expect no node quest_start_anim");

    // The scene changes while the first show is still up, and the second must follow all the same.
    enter("MainFarm");
    play("wait node quest_start_anim");
    EXPECT_EQ(world().find("quest_clear_anim"), nullptr);
    EXPECT_TRUE(appManager().StagingPlayerObj.IsPlayStage());
    EXPECT_EQ(ended, 0);

    play("wait no node quest_start_anim");
    EXPECT_FALSE(appManager().StagingPlayerObj.IsPlayStage());
    // One more call with the queue empty must not run the action a second time.
    appManager().StagingAction();
    EXPECT_EQ(ended, 1);
}

TEST_F(Staging, LeavesNothingBehindOfDroppedOrMissingShows) {
    const std::size_t nodes = appManager().GUI.children().size();
    queue(PathDefine::ANIM_QUEST_CLEAR);
    appManager().StagingPlayerObj.ClearStagingList();
    queue("nothing");
    EXPECT_EQ(takeFaults().size(), 1u);

    appManager().StagingAction();
    EXPECT_FALSE(appManager().StagingPlayerObj.IsPlayStage());
    EXPECT_EQ(appManager().GUI.children().size(), nodes);
}

} // namespace
} // namespace grelo
