/*
 * Loads farms in the running game and moves the camera over them. The first group checks how the
 * selected kind and user, or the random-visit flag, decide the request, the farm shown and what
 * happens when the server refuses, and how weather and time go on afterwards. The second group
 * uses real gestures and compares the world area in view before and after. Both rely on the
 * fixture's visit() and reload(), which return once the game is idle.
 */
#include "farm/farm_screen.h"
#include "game/core/main_camera.h"
#include "game/farm/cells/back_land.h"
#include "game/farm/controller/farm_camera.h"
#include "game/menu/short_menu_main.h"
#include "game/ui/app_manager.h"

namespace grelo {
namespace {

using FarmLoad = FarmScreenTest;
using FarmView = FarmScreenTest;

// The id of the test's own player. Selecting it as a friend still leads to the player's own farm.
constexpr int player = 1001;

TEST_F(FarmLoad, TheSelectionDecidesTheCommandAndTheKind) {
    using enum FarmType;
    struct Case {
        FarmType selected;
        int user;
        const char* sent;
        bool namesOwner;
        FarmType shown;
        NaviKind navi;
    };
    // The selected user counts only together with the kind: Single with 42 still loads the own
    // farm. Users 42 and 69 send the same request and differ only in the navigation kind, friend
    // or other.
    const Case cases[] = {
        {Friend, player, "user.mypage2", false, Single, NaviKind::FarmOne},
        {Single, 42, "user.mypage2", false, Single, NaviKind::FarmOne},
        {Friend, 42, "farm.get_status2 farm=0 ouid=42", true, Friend, NaviKind::FarmFriend},
        {Friend, 69, "farm.get_status2 farm=0 ouid=69", true, Friend, NaviKind::FarmOther},
        {Couple, player, "farm.get_status2 farm=1", false, Couple, NaviKind::FarmCoupleOwn},
        {Couple, 43, "farm.get_status2 farm=1 ouid=43", true, Couple, NaviKind::FarmCoupleOther},
        {Resort, 42, "farm.get_status2 farm=2 ouid=42", true, Resort, NaviKind::FarmResort},
    };
    enterFarm("married");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        // Clears what the previous case sent, which could otherwise satisfy this one.
        play("forget sent");
        visit(c.selected, c.user);
        if (!c.namesOwner) play("expect not sent farm.get_status2 ouid~1");
        play(fmt::format("expect sent {}\nexpect sent user.get_item id=11\nexpect sent user.get_common_data", c.sent));
        EXPECT_EQ(farm().kind(), c.shown);
        EXPECT_EQ(game().m_naviKind, c.navi);
        EXPECT_EQ(farm().isOwnFarm(), !c.namesOwner);
        EXPECT_TRUE(farm().isTouchEnabled());
    }
}

TEST_F(FarmLoad, ARandomVisitSelectsWhoeverWasFoundOrLeadsHome) {
    enterFarm();
    appManager().randomFarmCheck = true;
    // The selection says home, but the flag wins, and the user who was found then becomes the
    // selection.
    visit(FarmType::Single, player);
    play("expect sent farm.get_status2 farm=0 random_farm=1");
    EXPECT_EQ(farm().kind(), FarmType::Friend);
    EXPECT_NE(game().m_selectUserId, player);
    EXPECT_EQ(game().m_selectUserId, farm().userData.id);
    EXPECT_FALSE(appManager().randomFarmCheck);

    appManager().randomFarmCheck = true;
    // Written out instead of calling visit(), because the refusal's window has to be tapped away
    // before loading can go on to the own farm.
    play("server refuse farm.get_status2 4\nscene MainFarm\nwait text FarmServer#notRandom\ntap ErrorWnd/btn");
    play("wait sent user.mypage2\nwait idle");
    EXPECT_EQ(farm().kind(), FarmType::Single);
    // The flag must be cleared after a refusal too, or the next load would be random again.
    EXPECT_FALSE(appManager().randomFarmCheck);
}

TEST_F(FarmLoad, ARefusedLoadLeadsToTheTitle) {
    enterFarm();
    for (const char* api : {"user.mypage2", "user.get_item", "user.get_common_data"}) {
        SCOPED_TRACE(api);
        play(fmt::format("server refuse {} 1", api));
        farm().reload();
        play("wait node ErrorWnd");
        // The farm stays locked behind the error window, as its data is incomplete.
        EXPECT_FALSE(farm().isTouchEnabled());
        // The included steps lead from the title back to the farm, ready for the next refusal.
        play("tap ErrorWnd/btn\nwait scene Title\ninclude common/farm.steps");
    }
}

TEST_F(FarmLoad, TheWeatherTurnsOnceAtMidnightAndTimeNeverRunsBackwards) {
    enterFarm("farmer", "server set weather cloudy snow rain");
    EXPECT_EQ(farm().cells.weather, WeatherEnum::Cloudy);
    // The weather stays at snow on the second day and does not go on to rain: it turns only once
    // per load.
    for (int day = 0; day < 2; ++day) {
        play("clock +86400\nwait frames 2");
        EXPECT_EQ(farm().cells.weather, WeatherEnum::Snow);
    }
    EXPECT_GE(farm().cells.elapsedUnixTime, 2 * 86400);

    play(R"(server patch user.get_common_data {"weather":[]})");
    reload();
    EXPECT_EQ(farm().getWeatherEnum(), WeatherEnum::Sunny);
    // Puts the time of loading ten minutes into the future. The difference would be -600 seconds,
    // and it is held at 0.
    farm().farmRequestTime = farm().farmRequestTime.addSeconds(600);
    play("wait frames 2");
    EXPECT_EQ(farm().cells.elapsedUnixTime, 0);
}

// The part of the world the main camera shows, from the lower left to the upper right corner of
// its viewport.
Rect viewed() {
    const Camera& camera = MainCamera::GetMainCamera();
    return Rect::between(camera.viewportToWorld({0, 0}), camera.viewportToWorld({1, 1}));
}

TEST_F(FarmView, StaysOnTheGroundAndIsRememberedOnTheOwnFarmOnly) {
    enterFarm();
    const Rect area = farm().backLand.bgScrollSize();
    const Rect start = viewed();
    for (int i = 0; i < 4; ++i) play("pinch 568 250 60 600 30");
    // Spreading the fingers zooms in, and zoomMin is the smallest half height allowed.
    EXPECT_FLOAT_EQ(viewed().height / 2, farm().camera.zoomMin);

    // Far more dragging than the ground is wide, so the view must stop at its right edge.
    for (int i = 0; i < 12; ++i) play("drag 800 250 by -500 0");
    EXPECT_NEAR(viewed().xMax(), area.xMax(), 0.01);
    const Rect left = viewed();
    reload();
    EXPECT_EQ(viewed(), left);

    visit(FarmType::Friend, 42);
    EXPECT_GT(viewed().height, left.height);
    play("drag 800 250 by -100 0");
    visit(FarmType::Single, player);
    // Neither the friend's farm nor the drag made there has touched the remembered view.
    EXPECT_EQ(viewed(), left);

    for (int i = 0; i < 4; ++i) play("pinch 568 250 600 60 30");
    EXPECT_NEAR(viewed().width, start.width, 0.01);
    EXPECT_GE(viewed().x, area.x - 0.01);
}

TEST(FarmCamera, GesturesCountHalfTheScreenInWholePoints) {
    struct Case {
        float screenHeight, size, expected;
    };
    // Half the height is cut to a whole number before dividing: 641.9 gives 320, and 320 / 160 =
    // 2.
    for (const Case& c : {Case{640, 320, 1}, Case{641, 320, 1}, Case{641.9f, 160, 2}, Case{767, 383, 1}}) {
        EXPECT_FLOAT_EQ(pointsPerUnit(c.screenHeight, c.size), c.expected) << c.screenHeight;
    }
}

TEST_F(FarmView, APinchStepIsTwentyPointsOfTheView) {
    enterFarm();
    FarmCamera& camera = farm().camera;
    // A reference to the live value, so the size before the pinch has to be copied.
    float& size = MainCamera::GetMainCamera().halfHeight;
    const float before = size;
    camera.PinchedOut();
    // At a half height of 320, one step takes off 20 and leaves 300.
    EXPECT_FLOAT_EQ(size, before - 20 * before / 320);
}

TEST_F(FarmView, ALongTapClearsTheViewAtHomeAndATapBringsItBack) {
    enterFarm();
    play("hold 568 150 40");
    EXPECT_FALSE(farm().shortMenu->isViewActive());
    play("tap 568 150\nwait frames 2");
    EXPECT_TRUE(farm().shortMenu->isViewActive());

    visit(FarmType::Friend, 42);
    play("hold 568 150 40");
    EXPECT_TRUE(farm().shortMenu->isViewActive());
}

TEST_F(FarmView, AFingerOnAWidgetDoesNotMoveTheGround) {
    enterFarm();
    // Zooming in first leaves the ground room to move, so an unchanged view really shows that the
    // drag was ignored.
    play("pinch 568 250 60 600 30");
    const Rect before = viewed();
    play("drag menuBtn by -400 -200");
    EXPECT_EQ(viewed(), before);
}

} // namespace
} // namespace grelo
