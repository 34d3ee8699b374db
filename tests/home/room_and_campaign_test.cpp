/*
 * Checks the home scene from three sides: the room's geometry, the reasons a serial campaign is
 * closed, and what opens on entering. The geometry is called directly, the campaign cases launch
 * an empty game with the server clock set to noon, and the entry cases play scripts on a running
 * farm. Entry hands its choices over through the shared game data, so they must be set before the
 * scene changes.
 */
#include "engine/scene/world.h"
#include "game/core/main_camera.h"
#include "game/core/server_clock.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/data/records/bonuses.h"
#include "game/home/campaign/serial_input_window.h"
#include "game/home/room/my_home_room.h"
#include "game/ui/scene_switch.h"
#include "support/game_test.h"

namespace grelo {
namespace {

TEST(Room, TheCameraKeepsTheVisibleAreaInsideTheRoomPicture) {
    const Rect room = myHomeRoom::roomRect();
    const Vec2 visible{852, 480};
    const Vec2 half = visible * 0.5f;
    // The camera's position is the centre of the view, so it must stay at least 426 from the sides
    // and 240 from the top and bottom. Each axis is held on its own: a wish of (10, -1000) keeps
    // its 10.
    const struct {
        Vec2 wanted;
        Vec2 expected;
    } cases[] = {
        {{0, 0}, {0, 0}},
        {{-1000, 0}, {room.x + half.x, 0}},
        {{1000, 900}, {room.x + room.width - half.x, room.y + room.height - half.y}},
        {{10, -1000}, {10, room.y + half.y}},
    };
    for (const auto& [wanted, expected] : cases) {
        EXPECT_EQ(myHomeRoom::clampCamera(wanted, visible), expected) << wanted.x << ", " << wanted.y;
    }
    // Wider than the room, the right and top edges win.
    const Vec2 huge = room.size() + Vec2(100, 100);
    // The view is 100 larger each way, so both limits cannot hold; the whole spare 100 falls to
    // the left and below the picture.
    EXPECT_EQ(myHomeRoom::clampCamera({0, 0}, huge),
              Vec2(room.x + room.width - huge.x / 2, room.y + room.height - huge.y / 2));
}

TEST(Room, TheTelevisionLiesInsideThePictureOfEitherRoom) {
    const Rect room = myHomeRoom::roomRect();
    for (const bool man : {true, false}) {
        const Rect tv = myHomeRoom::tvRect(man);
        EXPECT_GT(tv.x, room.x);
        EXPECT_LT(tv.x + tv.width, room.x + room.width);
        EXPECT_GT(tv.y, room.y);
        EXPECT_LT(tv.y + tv.height, room.y + room.height);
    }
}

class CampaignClosing : public GameTest {
protected:
    void SetUp() override {
        launchEmpty();
        serverClock().setServerRequestDttm("2025-05-14 12:00:00");
    }
};

TEST_F(CampaignClosing, SaysWhyACampaignTakesNoCode) {
    const SerialCampaign open{
        .acceptStDttm = "2025-05-01 00:00:00", .acceptEdDttm = "2025-06-01 00:00:00", .receiptRem = 2};
    // Works on a copy, so a change made for one case never reaches the next.
    const auto with = [&](auto change) {
        SerialCampaign campaign = open;
        change(campaign);
        return SerialInputWindow::closingOf(campaign);
    };
    using Closing = SerialInputWindow::Closing;
    const auto expectClosing = [](const Closing& closing, bool closed, const std::string& reason) {
        EXPECT_EQ(closing.closed, closed);
        EXPECT_EQ(closing.reason, reason);
    };
    expectClosing(with([](SerialCampaign&) {}), false, "");
    // Only a remainder of 0 closes the campaign, and it does so without a reason; -1 leaves it
    // open.
    expectClosing(with([](SerialCampaign& c) { c.receiptRem = -1; }), false, "");
    expectClosing(with([](SerialCampaign& c) { c.acceptStDttm = c.acceptEdDttm = ""; }), false, "");
    // The start counts as open to the very second; one second later, as tested below, the campaign
    // has not begun. An empty date sets no limit on its side.
    expectClosing(with([](SerialCampaign& c) { c.acceptStDttm = "2025-05-14 12:00:00"; }), false, "");
    expectClosing(with([](SerialCampaign& c) { c.acceptEdDttm = ""; }), false, "");
    expectClosing(with([](SerialCampaign& c) { c.receiptRem = 0; }), true, "");
    expectClosing(with([](SerialCampaign& c) { c.acceptStDttm = "2025-05-14 12:00:01"; }), true,
                  T::_("SerialInputWindow#644"));
    expectClosing(with([](SerialCampaign& c) { c.acceptEdDttm = "2025-05-14 11:59:59"; }), true,
                  T::_("SerialInputWindow#657"));
    expectClosing(with([](SerialCampaign& c) { c.status = 1; }), true, T::_("SerialInputWindow#664"));
    // A lock closes the campaign only while its time lies ahead, and the reason spells that time
    // out; 11:30 is past at noon and no longer counts.
    expectClosing(with([](SerialCampaign& c) { c.lockOutDttm = "2025-05-14 12:30:00"; }), true,
                  T::_("SerialInputWindow#680", 2025, 5, 14, 12, 30));
    expectClosing(with([](SerialCampaign& c) { c.lockOutDttm = "2025-05-14 11:30:00"; }), false, "");
}

class HomeEntry : public GameTest {
protected:
    void SetUp() override {
        launch();
        play("player farmer\ninclude common/farm.steps");
    }

    static void enter(HomeKind kind) {
        // The scene change carries only a name, so the selection has to be in place first.
        AppFunc::getGameData().m_homeKind = kind;
        CommonFunc::changeScene("myHome");
    }
};

TEST_F(HomeEntry, OpensWhatTheSelectionNamesAndNothingElse) {
    for (const auto kind : {HomeKind::Present, static_cast<HomeKind>(-1), static_cast<HomeKind>(9)}) {
        enter(kind);
        play("wait scene myHome\nwait idle\nexpect tappable menuBtn\nexpect no node myHomeRoom/GUI");
    }
    // Entering anew builds a fresh room, and leaving it gives the camera back. A banner that the room was asked to
    // open but that is not listed opens nothing and is forgotten.
    AppFunc::getGameData().m_roomBannerId = 99;
    enter(HomeKind::None);
    play("wait scene myHome\nwait sent user.myroom\nwait idle\nexpect node myHomeRoom/GUI");
    // The room shows a smaller height than the usual 320, which must be back exactly once the room
    // is left.
    EXPECT_LT(MainCamera::GetMainCamera().halfHeight, 320);
    EXPECT_EQ(AppFunc::getGameData().m_roomBannerId, -1);
    play("expect no node BannerListWindow/List");
    play("tap profileBtn\nwait idle\nexpect no node myHomeRoom/GUI");
    EXPECT_EQ(MainCamera::GetMainCamera().halfHeight, 320);

    // A listed one opens the banner list.
    AppFunc::getGameData().m_roomBannerId = 3;
    enter(HomeKind::None);
    play("wait scene myHome\nwait sent user.myroom\nwait idle\nexpect node BannerListWindow/List");
    // The request is used up whether or not a banner was found; kept, it would open the list again
    // at the next entry.
    EXPECT_EQ(AppFunc::getGameData().m_roomBannerId, -1);
}

} // namespace
} // namespace grelo
