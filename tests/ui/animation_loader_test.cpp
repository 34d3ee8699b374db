/*
 * Checks how animation packages travel from disk into AnimControl holders, and what becomes of
 * loads that collide, lose their holder, read bad data or are overruled. A test writes a package,
 * starts a load directly or through setAvatarObject, then steps frames until the worker's result
 * is handed over. The member finished counts the completion callbacks, and
 * appManager().m_asynCount() tells how many loads are running. The last two tests check the choice
 * of clips and of crop animation names, with no package load.
 */
#include "game/ui/animation_loader.h"

#include "engine/io/folders.h"
#include "game/ui/item_animations.h"
#include "support/root_test.h"
#include "support/sample_animation.h"

namespace grelo {
namespace {

using namespace CommonFunc;

class AnimationLoads : public RootTest {
protected:
    // Spawns a new node on every call, so loads that share a package name still have different
    // targets.
    static AnimControl& holder() { return world().scene().spawn<AnimControl>("holder"); }

    /// A load of a package that exists.
    AnimationLoad load(const std::string& name, AnimControl& target) {
        const auto file = folders().data() / name;
        // The file, the package inside it and itemName all agree here. A test that wants a
        // mismatch overwrites the file after this call.
        writeFile(file, samplePackage(name));
        return {.path = file, .itemName = name, .holder = target, .DLfinish = [this] { ++finished; }};
    }

    /// A package is read on the worker, which hands it over in the second frame.
    static void start(AnimationLoad load) { startAnimationLoadTask(std::move(load), TaskDefine::CKey::COMMON_FUNC); }

    int finished = 0;
};

// The second "a" waits for the first, so the count is 1. Then "b" runs beside "a" while "c" waits
// for a free place, so it is 2. Waiting loads are not lost: all four finish.
TEST_F(AnimationLoads, RunTwoAtATimeAndNeverTwoOfOneName) {
    for (const char* name : {"a", "a"}) start(load(name, holder()));
    EXPECT_EQ(appManager().m_asynCount(), 1);
    for (const char* name : {"b", "c"}) start(load(name, holder()));
    EXPECT_EQ(appManager().m_asynCount(), 2);
    step(3);
    EXPECT_EQ(finished, 4);
    EXPECT_EQ(appManager().m_asynCount(), 0);
}

// One holder is destroyed during its load, and entering another scene stops the rest. If the name
// "a" stayed taken after that, the last load would wait for ever and its holder would stay empty.
TEST_F(AnimationLoads, ThatAreStoppedOrOrphanedFreeTheirName) {
    AnimControl& gone = holder();
    start(load("a", gone));
    gone.node().destroy();
    start(load("a", holder()));
    start(load("a", holder()));
    enter("Shop");
    // Drops whatever the earlier loads have counted, so the 1 below belongs to the last load
    // alone.
    finished = 0;

    AnimControl& next = holder();
    start(load("a", next));
    step(2);
    EXPECT_EQ(next.animName(), "a");
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(appManager().m_asynCount(), 0);
}

// A readable package whose name differs from itemName leaves "old" in place, while unreadable
// bytes clear the holder. The foreign one has to come first, since the damaged one wipes out
// "old". Both still report that they finished.
TEST_F(AnimationLoads, ADamagedPackageEmptiesTheHolderAndAForeignOneLeavesIt) {
    AnimControl& target = holder();
    target.Load(sampleAnimation("old"));
    for (const auto& [bytes, expected] : {std::pair{samplePackage("other"), "old"}, {"damaged", ""}}) {
        const AnimationLoad request = load("a", target);
        writeFile(request.path, bytes);
        start(request);
        step(2);
        EXPECT_EQ(target.animName(), expected);
    }
    EXPECT_EQ(finished, 2);
}

TEST_F(AnimationLoads, FarmObjectsAreReusedAtOnce) {
    AnimationLoad request = load("object", holder());
    request.farmObject = request.hFlip = true;
    start(request);
    step(2);
    // With the file gone, the second load can succeed only from what the first one left in memory.
    std::filesystem::remove(request.path);

    request.holder = holder();
    start(request);
    // No frame is stepped before this: the holder is filled inside start itself, flip included. Of
    // the two loads just one calls DLfinish.
    EXPECT_EQ(request.holder->animName(), "object");
    EXPECT_TRUE(request.holder->hFlip());
    EXPECT_EQ(finished, 1);
}

// Item 5 is not in the avatar table, so {5, 12} resolves to 12 for the back and {5} to nothing.
// The last call therefore takes the part off, and the load already under way for that holder must
// not put it on again. Its callback is not called.
TEST_F(AnimationLoads, TakingAPartOffOverrulesItsLoad) {
    game().m_appAvatar = {{.id = 12, .category = AvatarCategoryEnum::Back}};
    writeFile(folders().data() / "CACHE/AVATAR/ANIM/avatar_00000012_0.vordex", samplePackage("avatar_00000012_0"));
    AnimControl& worn = holder();
    AnimControl& takenOff = holder();
    setAvatarObject(worn, {5, 12}, AvatarCategoryEnum::Back);
    setAvatarObject(takenOff, {5, 12}, AvatarCategoryEnum::Back);
    setAvatarObject(takenOff, {5}, AvatarCategoryEnum::Back, true, [this] { ++finished; });
    step(3);
    EXPECT_EQ(worn.animName(), "avatar_00000012_0");
    EXPECT_EQ(takenOff.animName(), "");
    EXPECT_EQ(finished, 0);
}

// No package is written to the cache here, so the animation has to come from the copies that
// belong to the game.
TEST_F(AnimationLoads, APlayerInTheTutorialWearsTheGamesOwnCopies) {
    game().m_appAvatar = {{.id = 1701, .category = AvatarCategoryEnum::Back}};
    user().restriction = 0;
    AnimControl& worn = holder();
    setAvatarObject(worn, {1701}, AvatarCategoryEnum::Back, true, [this] { ++finished; });
    step(2);
    EXPECT_EQ(worn.animName(), "avatar_00001701_0");
    EXPECT_EQ(finished, 1);
}

// Items 1 and 2 share group 7 and get the same draw, cut to the clips each one has: when "many"
// plays clip 4, "few" plays its last, clip 2. The third holder has no animation and must do no
// harm.
TEST_F(AnimationLoads, PartsOfOnePlayGroupMoveTogether) {
    game().m_avatarItemPlayGroup = {{1, 7}, {2, 7}};
    AnimControl& few = holder();
    AnimControl& many = holder();
    few.Load(sampleAnimation("few", 3));
    many.Load(sampleAnimation("many", 5));
    std::set<int> seen;
    for (int round = 0; round < 50; ++round) {
        randomPlayAvatarAnim({{few, 1}, {many, 2}, {holder(), 3}});
        ASSERT_EQ(few.root()->currentClip(), std::min(many.root()->currentClip(), 2));
        seen.insert(many.root()->currentClip());
    }
    EXPECT_EQ(seen.size(), 5u);
}

// Crop 123 takes its category's name at stage 1 and its own id, padded to seven digits, at stage
// 3. Stage 4 has no animation and gives an empty name.
TEST_F(AnimationLoads, YoungCropsShareTheirCategorysAnimation) {
    game().m_appCrop = {{.id = 123, .category = CropCategoryEnum::Flower}};
    EXPECT_EQ(getCropAnimationId(123, 1), "crop_4020000_1");
    EXPECT_EQ(getCropAnimationId(123, 3), "crop_0000123_3");
    EXPECT_EQ(getCropAnimationId(123, 4), "");
}

} // namespace
} // namespace grelo
