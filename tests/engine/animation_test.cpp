/*
 * Plays a small made-up animation in a world and checks the poses, the end of play, copies and the
 * refusal of damaged data. The sample is encoded to a bundle and read back as a template, from
 * which the fixture makes its player, so the tests go through the same bytes a stored animation
 * would. Frames of the world drive the player, one clip frame each at the normal rate.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/anim/animation_player.h"
#include "engine/gfx/sprite.h"
#include "engine/io/image.h"
#include "engine/scene/node.h"

namespace grelo {
namespace {

using anim::Channel;

/// A body that slides and fades for ten frames, with an arm that changes picture halfway, beside a still rock.
anim::AnimationData sample() {
    // Curves name their part by index and hold pairs of frame and value. X is added to the part's
    // rest: at frame 5 the body is at 100 + 25 = 125. Material values are indices into materials,
    // and the last number of a material is its density: 4 texels at 2 make 2 units.
    anim::AnimationData data{.name = "sample"};
    data.materials = {{"small", "", encodePng(Image(4, 4)), 2}, {"large", "", encodePng(Image(8, 8)), 2}};
    data.parts = {{.name = "body"}, {.name = "arm", .parent = 0}, {.name = "rock"}};
    data.parts[0].rest[Channel::X] = 100;
    data.clips = {{"move", 10, {}}, {"rest", 1, {}}};
    data.clips[0].curves = {{0, Channel::X, 0, 0, {{0, 0}, {10, 50}}},
                            {0, Channel::Alpha, 0, 0, {{0, 1}, {10, 0}}},
                            {1, Channel::Material, 0, 0, {{0, 0}, {5, 1}}}};
    return data;
}

class Animation : public testing::Test {
protected:
    void run(int frames) {
        while (frames-- > 0) world_.runFrame();
    }
    static Node& part(AnimationPlayer& of, std::string_view name) { return *of.node().FindDeep(name); }
    Sprite& arm() { return *part(player, "arm").get<Sprite>(); }

    // Declared before the player, which is made in its scene: members are initialised in the order
    // of their declaration.
    World world_;
    AnimationPlayer& player =
        AnimationPlayer::instantiate(AnimationTemplate::fromBundle(encode(sample())), world_.scene());
};

TEST_F(Animation, DrivesItsOwnPartsAndLeavesStillOnesAlone) {
    part(player, "rock").moveTo({7, 7});
    EXPECT_EQ(arm().size, Vec2(2, 2));
    // The clip of ten frames starts again, so 15 frames end at frame 5. There the body's alpha is
    // 0.5, which the arm takes over from its parent, and the arm's picture has just changed.
    run(15);
    EXPECT_EQ(player.frame(), 5);
    EXPECT_FLOAT_EQ(part(player, "body").position.x, 125);
    EXPECT_FLOAT_EQ(arm().color.a, 0.5f);
    EXPECT_EQ(arm().size, Vec2(4, 4));
    EXPECT_FLOAT_EQ(part(player, "rock").position.x, 7);

    player.setMaterial(player.materialIndex("large"), Picture::fromImage(Image(9, 9)));
    EXPECT_EQ(arm().size, Vec2(9, 9));
    // The sample has clips 0 and 1 only. Playing the second, which has no curves, puts the body
    // back at its rest of 100.
    EXPECT_FALSE(player.play(2));
    EXPECT_TRUE(player.play(player.clipIndex("rest")));
    EXPECT_FLOAT_EQ(part(player, "body").position.x, 100);
}

TEST_F(Animation, EndsAfterItsPlaysButNotWhilePausedOrResting) {
    int ends = 0;
    player.onEnd = [&ends] { ++ends; };
    // Clip 0, twice, from frame 4. At rate 2 seven frames lead to 4 + 14 = 18, short of the 20
    // frames of two plays; five more pass them, and the end is told once.
    player.play(0, 2, 4);
    player.setPaused(true);
    run(30);
    player.setPaused(false);
    player.setRate(0);
    run(30);
    EXPECT_EQ(player.frame(), 4);

    player.setRate(2);
    run(7);
    EXPECT_TRUE(player.isPlaying());
    run(5);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(player.frame(), player.lastFrame());
    EXPECT_FLOAT_EQ(part(player, "body").position.x, 150);
}

TEST_F(Animation, ACopyPlaysOnByItself) {
    run(2);
    AnimationPlayer& copy = *player.node().cloneInto(world_.scene()).get<AnimationPlayer>();
    // The copy was made at frame 2 and goes on to frame 4, so its body is at 100 + 20 = 120.
    // Stopping the first player, taking its body away and hiding it must not reach the copy.
    player.stop();
    part(player, "body").destroy();
    run(2);
    player.setHidden(true);
    EXPECT_FLOAT_EQ(part(copy, "body").position.x, 120);
}

TEST_F(Animation, RefusesDamagedBundles) {
    const std::function<void(anim::AnimationData&)> damages[] = {
        [](auto& d) { d.parts[0].parent = 1; },
        [](auto& d) { d.parts[2].rest[Channel::Material] = 2; },
        [](auto& d) { d.parts[2].z = std::numeric_limits<float>::quiet_NaN(); },
        [](auto& d) { d.clips.clear(); },
        [](auto& d) { d.clips[0].frameCount = 0; },
        [](auto& d) { d.clips[0].curves[0].part = 3; },
        [](auto& d) { d.clips[0].curves[0].keys.clear(); },
        [](auto& d) { d.clips[0].curves[2].keys[0].value = 9; },
        [](auto& d) { d.materials[0].png = "not a picture"; },
    };
    for (const auto& damage : damages) {
        anim::AnimationData data = sample();
        damage(data);
        // The loop variable is a reference into the array, so the difference of the addresses is
        // the index of the damage.
        EXPECT_FALSE(AnimationTemplate::fromBundle(encode(data))) << "damage " << &damage - damages;
    }

    const std::string bytes = encode(sample());
    std::vector<anim::Pose> poses;
    // Each shortened bundle must be refused. One with an inverted byte may still decode, as a
    // changed number can be valid; then evaluating a pose must cope with it. There is always a
    // clip 0, since data without clips does not decode into a template.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        EXPECT_FALSE(anim::decode(bytes.substr(0, i)));
        std::string changed = bytes;
        changed[i] = static_cast<char>(~changed[i]);
        if (const auto data = anim::decode(changed)) data->evaluate(data->clips[0], 3, poses);
    }
}

} // namespace
} // namespace grelo
