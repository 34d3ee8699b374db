/*
 * Exercises what lies in front of the scenes, namely touch masks, loading tips, transition
 * pictures, short messages and the black bands, together with the scene changes that use them.
 * Tests ask for a change with changeScene, then step frame by frame until the world reports the
 * expected scene, so the number of frames is part of what is checked. Whether a mask blocks is
 * found by placing a button at a chosen layer and asking if it can be tapped. Tips and portrait
 * mode are set up by helpers, since several tests share them.
 */
#include <gmock/gmock.h>

#include "engine/gfx/renderer.h"
#include "engine/io/folders.h"
#include "engine/io/image.h"
#include "engine/scene/screen.h"
#include "game/core/define_names.h"
#include "game/core/fade.h"
#include "game/core/layers.h"
#include "game/core/main_camera.h"
#include "game/ui/kit/view.h"
#include "game/ui/loading.h"
#include "game/ui/messages.h"
#include "game/ui/scene_switch.h"
#include "game/ui/tips.h"
#include "game/ui/transition_image.h"
#include "game/ui/windows/mini_message_window.h"
#include "game/ui/windows/window.h"
#include "support/root_test.h"

namespace grelo {
namespace {

using CommonFunc::changeScene;
using testing::ElementsAre;

class Root : public RootTest {
protected:
    // The layer decides the outcome: a button at PopUp tells whether a mask swallows touches, one
    // at Loading whether the bands do.
    static void addButton(int layer, Rect area = Rect::around({0, 0}, {100, 100})) {
        View(world().scene()).touchArea("button", area).layer(layer);
    }

    // Only the first tip contains 澆水, so a test that expects this text also proves that the tip
    // with the value 2 stays out.
    static void offerTips() {
        game().m_tipsSetting.viewFlag = 1;
        game().m_appTips = {{1, "記得幫作物澆水，田地乾太久的話，收成的等級會變差喔！", 1}, {2, "for experts", 2}};
    }

    static void turnToPortrait() {
        screen().requestPortrait(true);
        appManager().ResetChangeOrientation(DisplayOrientation::Portrate, true);
    }

    // Gives 0 if the scene is already there and 100 if it never comes, so a change that fails ends
    // in a wrong count and not in an endless loop.
    int framesUntil(std::string_view scene) {
        int frames = 0;
        for (; world().sceneName() != scene && frames < 100; ++frames) step();
        return frames;
    }
};

TEST_F(Root, MasksSwallowTouchesOnlyWhenMeantTo) {
    AppManager& root = appManager();
    addButton(LayerName::PopUp);
    root.loadMaskActive(true);
    play("expect tappable button");
    // The mask alone lets touches through. Only the second argument makes it swallow them.
    root.loadMaskActive(true, true);
    play("expect not tappable button");

    root.loadAndServerObjActive(true);
    play("expect not tappable button");
    // This ends the blocking but not the mask, which stays active and lets touches pass again.
    CommonFunc::destroyLoadingView();
    EXPECT_TRUE(root.isActiveLoadMask());
    play("expect tappable button");

    root.parallelRequestMaskActive(true);
    play("expect not tappable button");
    showError("above the masks");
    // The request mask is still on, so the tap succeeds only because the error window lies in
    // front of it.
    play("tap ErrorWnd/btn");
}

TEST_F(Root, TipsSuitTheLevelAndFollowEachOtherWhileTheWaitLasts) {
    const Node& tips = appManager().tips.node();
    offerTips();
    appManager().loadAndServerObjActive(true);
    EXPECT_FALSE(tips.activeSelf()) << "only the title shows tips for every wait";

    enter("Title");
    appManager().loadAndServerObjActive(true);
    // The wait lasts 300 frames, and the text must fit at the start of each 60.
    for (int round = 0; round < 5; ++round) {
        play("expect text 澆水");
        step(60);
    }
    // The tips outlast the wait: they are still there after 59 frames and gone at the 60th.
    appManager().loadAndServerObjActive(false);
    step(59);
    EXPECT_TRUE(tips.activeSelf());
    step();
    EXPECT_FALSE(tips.activeSelf());

    // With viewFlag at 0 even a direct call shows nothing.
    game().m_tipsSetting.viewFlag = 0;
    appManager().viewTips();
    EXPECT_FALSE(tips.activeSelf());
}

TEST_F(Root, GatedScenesLeadElsewhere) {
    user().restriction = 0;
    game().m_tutoKinds.push_back(TutorialKind::Tuto_Present);
    // Friend and Ranking are diverted while Shop opens as asked, and a diverted change takes one
    // frame like a plain one.
    for (const auto& [wanted, entered] :
         {std::pair{"Friend", "Tutorial"}, {"Shop", "Shop"}, {"Ranking", "MarriageError"}}) {
        changeScene(wanted);
        EXPECT_EQ(framesUntil(entered), 1) << wanted;
    }
    // The scene that was wanted is kept apart from the one that was left, which is Shop.
    EXPECT_EQ(game().m_errorSceneName, AppDefine::SCENE_NAME_RANKING());
    EXPECT_EQ(game().m_prevSceneName, "Shop");

    user().restriction = 1;
    // Clears what the earlier changes switched on, so that the last check shows that a change with
    // false does not switch it on itself.
    CommonFunc::destroyLoadingView();
    changeScene("Ranking", false);
    EXPECT_EQ(framesUntil("Ranking"), 1);
    EXPECT_FALSE(appManager().isActiveLoadAndServerObj());
}

TEST_F(Root, TheFarmWaitsForItsPictureButNotForEver) {
    offerTips();
    changeScene("MainFarm");
    play("expect text 澆水");
    // Other scenes come after one frame. The farm comes after ten, when its transition picture is
    // fully opaque.
    EXPECT_EQ(framesUntil("MainFarm"), 10);
    EXPECT_EQ(appManager().transitionImage.fade.getAlpha(), 1);
    for (int frame = 0; frame < 10; ++frame) {
        appManager().isActiveFarmMask(false);
        step();
    }
    EXPECT_FALSE(appManager().transitionImage.isShown());

    enter("Shop");
    changeScene("MainFarm");
    // A fade this long would not be over in time, so the change stops waiting and enters at frame
    // 30.
    appManager().transitionImage.fade.ready(true, 1000);
    EXPECT_EQ(framesUntil("MainFarm"), 30);
}

TEST_F(Root, AnotherKindOfFarmGoesByWayOfRefresh) {
    // A background whose name belongs to another kind of farm than the selected Couple is what
    // forces the detour.
    appManager().FarmBackGround = appManager().node().addChild("bg_00_a00_000(Clone)");
    game().m_selectFarmType = FarmType::Couple;
    changeScene("MainFarm");
    EXPECT_EQ(framesUntil("Refresh"), 10);
    changeScene("MainFarm");
    // From Refresh the farm comes after one frame, not ten, and the previous scene is then
    // recorded as myHome, not Refresh.
    EXPECT_EQ(framesUntil("MainFarm"), 1);
    EXPECT_EQ(game().m_prevSceneName, "myHome");
}

TEST_F(Root, ASceneChangeTurnsTheScreenBackAndResetsTheCameras) {
    turnToPortrait();
    // Half of 1136, the long side of the design. After the turn back it is half of 640, which is
    // 320.
    EXPECT_EQ(MainCamera::GetMainCamera().halfHeight, 568);
    showMessage("still to be read");
    step(10);
    changeScene("Shop");
    // A value that neither direction uses, so finding 320 afterwards proves a reset.
    MainCamera::named("PopupCamera").halfHeight = 100;
    step();
    EXPECT_EQ(screenGeometry().m_screenRect.size(), Vec2(1136, 640));
    EXPECT_EQ(MainCamera::named("PopupCamera").halfHeight, 320);
    play("expect text \"still to be read\"");
}

TEST_F(Root, AShortMessageComesThroughATurnWithItsFirstLineOnly) {
    showWarning("體力不足。");
    appManager().miniMesWnd->AddExplain("第二行");
    step(5);
    turnToPortrait();
    step(3);
    Node& message = appManager().miniMesWnd->node();
    EXPECT_NE(message.FindDeep("explain0"), nullptr);
    // Inactive nodes are searched too, so the second line must be gone and not merely hidden.
    EXPECT_EQ(message.FindDeep("explain1", Node::IncludeInactive), nullptr);
}

TEST_F(Root, TransitionPicturesAreTheDownloadedOnesOnceThereAreAny) {
    TransitionImage& image = appManager().transitionImage;
    game().m_transitionImage = {{3}, {4}, {5}};
    image.setIDList();
    // None of the ids 3, 4 and 5 has a file in the cache yet, so the built-in ids are listed, and
    // the game's own list keeps its three entries.
    EXPECT_THAT(image.idList, ElementsAre(6, 7, 8, 9, 25));
    EXPECT_EQ(game().m_transitionImage.size(), 3u);
    // The same picture must not come twice in a row, and thirty rounds make a chance pass
    // unlikely.
    for (int round = 0; round < 30; ++round) {
        const int before = image.nowID();
        image.setImage();
        ASSERT_NE(image.nowID(), before);
    }

    // Being there is enough to be listed, even with damaged content. Id 3 still has no file and
    // drops out, and with two ids left the rule against repeats makes them alternate.
    writeFile(folders().data() / "CACHE/TRANSITION/trans_004.png", "damaged");
    writeFile(folders().data() / "CACHE/TRANSITION/trans_005.png", "damaged");
    image.setIDList();
    for (const int expected : {5, 4, 5}) {
        image.setImage();
        EXPECT_EQ(image.nowID(), expected);
    }
}

TEST_F(Root, AWaitingWindowHoldsEachPictureForItsFrameRatesFrames) {
    // The hold is counted in frames and changes just above a rate of 30: 90 frames at 30, but 180
    // at both 31 and 60.
    for (const auto& [rate, held] : {std::pair{30, 90}, {31, 180}, {60, 180}}) {
        world().targetFrameRate = rate;
        Window& window = world().scene().spawn<Window>("Window");
        window.Rise();
        TransitionImage& image =
            *window.node().FindDeep("transitionImage", Node::IncludeInactive)->get<TransitionImage>();
        int fullyShown = 0;
        // The extra 3 * rate frames leave room for what comes before the picture is fully shown.
        // The loop ends at the first frame after that on which it fades or is gone.
        for (int frame = 0; frame < 3 * rate + held; ++frame) {
            step();
            if (image.isShown() && !image.fade.isFade())
                ++fullyShown;
            else if (fullyShown > 0)
                break;
        }
        EXPECT_EQ(fullyShown, held + 1) << rate;
        window.node().destroy();
    }
}

TEST_F(Root, CurtainsCoverWhatLiesOutsideTheDesignRectangle) {
    for (const auto& [name, size] :
         {std::pair{"16x9", Vec2(1136, 640)}, {"4x3", {1024, 768}}, {"20x9", {2400, 1080}}}) {
        launchRoot(size);
        offerTips();
        const Rect design = screenGeometry().designRect();
        // One button lies just above the top edge and the other just beyond the right edge, both
        // at the layer of the loading view.
        addButton(LayerName::Loading, Rect::around(design.max() + Vec2(-20, 20), {10, 10}));
        addButton(LayerName::Loading, Rect::around(design.max() + Vec2(20, -20), {10, 10}));
        play("expect not tappable button");

        appManager().isActiveFarmMask(true);
        appManager().loadAndServerObjActive(true);
        appManager().viewTips();
        step(12);
        play(std::string("shot wait_") + name);
        // Each band outside the design rectangle is opaque black, in front of the masks and tips.
        const Image shot = renderer().screenshot();
        // The middle of a band as a share of the screen. If the design rectangle fills 0.8 of the
        // width, each side band takes 0.1 and its middle lies at (1 - 0.8) / 4 = 0.05.
        const Vec2 band = (Vec2(1, 1) - design.size() / screenGeometry().screenSize()) / 4.0f;
        for (const Vec2 at : {Vec2(band.x, 0.5f), {1 - band.x, 0.5f}, {0.5f, band.y}, {0.5f, 1 - band.y}}) {
            // Where the design reaches the edge there is no band, and a share of 1 would index a
            // pixel beyond the picture.
            if (std::min(at.x, 1 - at.x) < 0.001f || std::min(at.y, 1 - at.y) < 0.001f) continue;
            const std::uint8_t* p = shot.pixel(int(at.x * float(shot.width)), int(at.y * float(shot.height)));
            EXPECT_THAT(std::vector<int>(p, p + 4), ElementsAre(0, 0, 0, 255)) << name << " at " << at.x << "," << at.y;
        }
        appManager().isActiveFarmMask(false);
        turnToPortrait();
        step(12);
        play(std::string("shot wait_portrait_") + name);
    }
}

} // namespace
} // namespace grelo
