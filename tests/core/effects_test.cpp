/*
 * Runs the small visual effects on a sprite and counts their frames exactly. Fade, FadeMaterial,
 * Jump and WordAnimation are moved on by direct calls, so one call stands for one frame; Blink is
 * a component that the world's own frames drive.
 */
#include <gmock/gmock.h>

#include "engine/gfx/sprite.h"
#include "engine/scene/world.h"
#include "game/core/blink.h"
#include "game/core/fade.h"
#include "game/core/jump.h"
#include "game/core/word_animation.h"

namespace grelo {
namespace {

class Effects : public testing::Test {
protected:
    World world;
    // The order of these members matters: the sprite is spawned in the world, and the node is
    // taken from the sprite.
    Sprite& sprite = world.scene().spawn<Sprite>("sprite");
    Node& node = sprite.node();
};

TEST_F(Effects, FadeTakesExactlyItsFramesAndEndsOpaque) {
    Fade& fade = node.add<Fade>();
    fade.ready(false, 30);
    for (int frame = 1; frame < 30; ++frame) ASSERT_FALSE(fade.update());
    // The 30th update alone returns true. It also switches the node off and sets the alpha back to
    // 1, so the node is opaque when it is next shown.
    EXPECT_TRUE(fade.update());
    EXPECT_FALSE(node.activeSelf());
    EXPECT_EQ(fade.getAlpha(), 1);

    fade.ready(true, 10);
    EXPECT_TRUE(node.activeSelf());
    EXPECT_EQ(fade.getAlpha(), 0);
    // Fading in, no update returns true, not even the last; isFade() tells that it is over.
    for (int frame = 0; frame < 10; ++frame) ASSERT_FALSE(fade.update());
    EXPECT_EQ(fade.getAlpha(), 1);
    EXPECT_FALSE(fade.isFade());
}

TEST_F(Effects, FadeMaterialSkipsWhatIsGoneAndThenRests) {
    Node& other = node.spawn<Sprite>("other").node();
    FadeMaterial fader;
    fader.addAllUnder(node);
    other.destroy();
    // The frame completes the destruction, so the fader now holds a sprite that is gone and must
    // pass over it.
    world.runFrame();

    // True fades out here, whereas in Fade::ready() it fades in.
    fader.Start(true);
    for (int frame = 0; frame < 30; ++frame) fader.Update();
    EXPECT_EQ(sprite.color.a, 0);
    // A value set by hand after the end must survive the next update.
    sprite.color.a = 0.5f;
    fader.Update();
    EXPECT_EQ(sprite.color.a, 0.5f);
}

TEST_F(Effects, BlinkHurriesThroughItsFaintHalf) {
    node.add<Blink>(Blink::attention);
    int bright = 0, faint = 0;
    for (int frame = 0; frame < 300; ++frame) {
        world.runFrame();
        ++(sprite.color.a > 0.5f ? bright : faint);
    }
    EXPECT_GT(faint, 0);
    // Of 300 frames, fewer than 75 may be faint.
    EXPECT_GT(bright, faint * 3);
}

TEST_F(Effects, JumpPeaksAndLands) {
    node.position.y = 100;
    Jump& jump = node.add<Jump>();
    jump.startJump();
    float peak = 0;
    for (int frame = 0; frame < 17; ++frame) {
        jump.updateJump();
        peak = std::max(peak, node.position.y);
    }
    EXPECT_NEAR(peak, 112.8f, 0.01f);
    // Compared exactly: landing must restore the starting height and leave no rounding error from
    // the steps.
    EXPECT_EQ(node.position.y, 100);
    EXPECT_FALSE(jump.jumpNow());
}

TEST_F(Effects, EveryWordAnimationStaysInItsRangeAndFinishes) {
    using enum WordAnimation::Kind;
    // The words rest at 65 percent and move by 18.75: a swing goes both ways, from 46.25 to 83.75,
    // while a pulse keeps to one side of 65.
    for (const auto& [kind, low, high] : {std::tuple{SwingUp, 46.25f, 83.75f},
                                          {SwingDown, 46.25f, 83.75f},
                                          {PulseUp, 65.0f, 83.75f},
                                          {PulseDown, 46.25f, 65.0f}}) {
        auto& word = world.scene().spawn<WordAnimation>("word");
        word.setSaveY(65, 65, kind);
        word.startScale();
        std::vector<float> scales;
        // The limit of 100 updates ends the loop for a word that never finishes.
        while (!word.finish() && scales.size() < 100) {
            word.updateScale();
            scales.push_back(word.node().scale.y * 100);
        }
        EXPECT_TRUE(word.finish());
        EXPECT_FALSE(word.node().activeSelf());
        EXPECT_FLOAT_EQ(std::ranges::min(scales), low);
        EXPECT_FLOAT_EQ(std::ranges::max(scales), high);
    }
}

} // namespace
} // namespace grelo
