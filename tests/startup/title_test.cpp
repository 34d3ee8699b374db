/*
 * Drives the title from the splash to the farm and checks what the player sees, which files are
 * written and which commands reach the server. Most tests are scripts played against a simulated
 * server whose replies are patched, refused or stalled beforehand, followed by direct checks on
 * nodes, screenshots or sent requests. The order inside a script matters: a reply has to be
 * patched before the tap or scene change that asks for it, and the record of sent requests is
 * cleared where only later ones should count.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <functional>
#include <set>

#include "drive/inspect.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/sprite.h"
#include "engine/io/image.h"
#include "game/core/files.h"
#include "game/core/screen_geometry.h"
#include "game/core/staging_player.h"
#include "game/data/app_game_data.h"
#include "game/net/download/download_controller.h"
#include "game/net/failure_popups.h"
#include "game/startup/title_screen.h"
#include "game/ui/app_manager.h"
#include "game/ui/destinations.h"
#include "game/ui/messages.h"
#include "game/ui/widgets/text_widget.h"
#include "game/ui/windows/error_wnd.h"
#include "platform/recording.h"
#include "support/game_test.h"

namespace grelo {
namespace {

using testing::ElementsAre;

// Each test of this fixture begins with the game launched and its splash showing. One that needs
// another screen size or a fresh game for each case calls launch again.
class TitleTest : public GameTest {
protected:
    void SetUp() override { launch(); }

    /// Makes the server's next download list that many packages long.
    void patchDownloadList(int packages) {
        // Joins identical rows with commas, none before the first: 2 packages give {...},{...},
        // and 0 give an empty list. Only the number of rows matters to the tests that use it.
        std::string rows;
        for (int i = 0; i < packages; ++i) {
            rows += std::string(i == 0 ? "" : ",") +
                    R"({"item_id":1,"item_kind":0,"ver":1,"path":"crops","size":20000,"req_revision":1})";
        }
        play("server patch data.get_dl_list {\"target\":[" + rows + "]}");
    }
};

// The line travels the screen's width plus its own at a constant speed. For a text of 400 that is
// 1536 units, so 1536 * 8000 / 1136 gives about 10,817 ms, ending at -568 - 400 = -968. An empty
// text still takes the full 8000 ms.
TEST(TickerPass, CrossesFromTheBarsEndUntilTheLineHasLeftTakingEightSecondsAScreenWidth) {
    constexpr float barRight = 570.84f, screenLeft = -568, width = 1136;
    for (const float text : {0.0f, 400.0f, 3000.0f}) {
        TickerPass pass(barRight, screenLeft, width, text, 1000);
        const float endPosX = screenLeft - text;
        const float passMs = (width + text) * 8000 / width;
        EXPECT_FLOAT_EQ(pass.scrollMaxTime, passMs) << text;
        EXPECT_FLOAT_EQ(pass.step(1000), barRight) << text;
        EXPECT_NEAR(pass.step(1000 + static_cast<int>(passMs / 2)), (barRight + endPosX) / 2, 0.5f) << text;
        EXPECT_NEAR(pass.step(1000 + static_cast<int>(passMs) - 1), endPosX, 0.5f) << text;

        // The cast drops the fraction, so one more millisecond is the first whole one past the
        // end. The pass then starts again from the bar and takes the time of that step as its new
        // base, which is why the next half-way point is counted from restart and not from 1000.
        const int restart = 1000 + static_cast<int>(passMs) + 1;
        EXPECT_FLOAT_EQ(pass.step(restart), barRight) << text;
        EXPECT_EQ(pass.baseTimeMs, restart);
        EXPECT_NEAR(pass.step(restart + static_cast<int>(passMs / 2)), (barRight + endPosX) / 2, 0.5f) << text;
    }
}

TEST_F(TitleTest, TheSplashFadesInHoldsAndFadesOutASecondEachAndEndsByItself) {
    // The mask lies over the logo, so its opacity runs against the logo's: 0 means fully visible,
    // and 0.5 is the middle of either fade.
    const auto maskOpacity = [] { return world().find("logoMask")->get<Sprite>()->color.a; };
    play("wait node logoMask");
    const auto design = screenGeometry().m_screenRect.size();
    EXPECT_EQ(world().find("logoMask")->get<Sprite>()->size, design * 2.0f);

    for (const auto& [at, opacity] :
         std::vector<std::pair<double, float>>{{0.5, 0.5f}, {1.5, 0}, {1.9, 0}, {2.6, 0.5f}}) {
        // The times in the table count from the world's start. Waiting for the difference keeps
        // small delays from adding up: if the clock stands at 0.52, the step to 1.5 waits 0.98
        // seconds.
        play("wait seconds " + std::to_string(at - world().time()));
        // The fade starts a few frames after the process.
        EXPECT_NEAR(maskOpacity(), opacity, 0.2f) << at;
    }
    // From about 2.6 this leads to 3.0, when the last fade is just ending and the splash scene
    // still has to be there; the title must then follow within 0.3 seconds without a tap.
    play("wait seconds 0.4 \n expect scene Start \n wait scene Title");
    EXPECT_LT(world().time(), 3.3);
}

TEST_F(TitleTest, ATapSkipsTheSplashAtOnce) {
    play("wait seconds 0.3 \n tap logoMask \n expect scene Title");
    EXPECT_LT(world().time(), 0.5);
}

TEST_F(TitleTest, AFirstStartOnASquarerScreenWritesTheSettingsAndAsksOnlyForTheBanner) {
    // Replaces the game that SetUp launched by one on a 4:3 screen.
    launch({.size = {1024, 768}, .start = startGame});
    play("tap logoMask \n wait tappable startRange \n wait idle \n shot title-4x3");

    // The single request is the banner's. Login and downloads wait until the player taps to start.
    EXPECT_EQ(session().sent().size(), 1u);
    for (const char* file :
         {"popupData", "bgmSeSetting", "farmAnimationSetting", "telopSetting", "tipsSetting", "interiorWhiteBGSetting",
          "appVersionSetting", "farmShowMode", "localNotice", "bulkActionSetting", "loginData"}) {
        EXPECT_TRUE(CommonFunc::fileExists(file)) << file;
    }
    EXPECT_FALSE(CommonFunc::fileExists("allDlModeSetting"));
}

TEST_F(TitleTest, AReloadedTitleTakesTouchesOnceTheBannerHasAnsweredAndAsksNoMoreAfterItFailed) {
    // The refusal is set only after the first title has its banner, so it meets the request of the
    // first reload. The load mask must go even though that request failed, or the title would stay
    // locked; the second reload then must not ask at all.
    play("tap logoMask \n wait idle \n server refuse data.get_rotation_banner 1");
    returnToTitle();
    play("wait scene Title \n wait idle \n forget sent");
    EXPECT_FALSE(appManager().isActiveLoadMask());
    returnToTitle();
    play("wait scene Title \n wait idle \n expect not sent data.get_rotation_banner \n expect tappable startRange");
    EXPECT_FALSE(appManager().isActiveLoadMask());

    // Coming back from the farm, the title asks again in spite of the earlier failure. The stalled
    // reply does not arrive, so the script waits a number of frames instead of for idle, and the
    // load mask has to be still up.
    play("scene MainFarm \n wait idle \n server stall data.get_rotation_banner");
    returnToTitle();
    play("wait scene Title \n wait frames 10 \n expect sent data.get_rotation_banner");
    EXPECT_TRUE(appManager().isActiveLoadMask());
}

TEST_F(TitleTest, TheBannerOpensItsLinkIfItHasOne) {
    play("tap logoMask \n tap banner");
    EXPECT_TRUE(platform::recording().openedAddresses.empty());

    // The banner is asked for when the title loads, so the patched reply takes effect only after
    // the scene is entered again.
    play(R"(server patch data.get_rotation_banner {"link_url":"https://example.org/fair"}
            scene Title
            tap banner)");
    EXPECT_EQ(platform::recording().openedAddresses, std::vector<std::string>{"https://example.org/fair"});

    play(R"(server patch data.get_rotation_banner {"image_path":null}
            scene Title
            wait idle
            expect no node RotationBanner)");
}

// Compares screenshots taken before and after each window opens. The loss of contrast between two
// points of the title gives the curtain's strength, and a point inside the window shows that the
// curtain lies behind it.
TEST_F(TitleTest, ACurtainedPopupDimsTheTitleBehindItButNotItsOwnWindow) {
    // Fractions of the shot: the sun and the grass under the setting button, left of every window.
    const std::array<Vec2, 2> title{{{0.088f, 0.156f}, {0.018f, 0.97f}}};
    // Positions are fractions of the shot, so they hold at any screenshot size; they must stay
    // below 1 to hit a pixel. Only the first three channels are compared.
    const auto colourAt = [](const Image& shot, Vec2 at) {
        const std::uint8_t* p = shot.pixel(int(at.x * float(shot.width)), int(at.y * float(shot.height)));
        return std::vector<int>(p, p + 3);
    };
    // A curtain of opacity a leaves 1 - a of any difference behind it, whatever its colour.
    const auto contrast = [&](const Image& shot) {
        const std::vector<int> sun = colourAt(shot, title[0]), grass = colourAt(shot, title[1]);
        int sum = 0;
        for (std::size_t i = 0; i < 3; ++i) sum += std::abs(sun[i] - grass[i]);
        return float(sum);
    };
    // The part of the title's contrast that should remain is in kept: one curtain of 60% leaves
    // 0.4, two on top of each other leave 0.4 * 0.4 = 0.16, and 1 means no curtain.
    struct Case {
        const char* name;
        std::function<void()> open;
        float kept;
        Vec2 inWindow;
    };
    const std::vector<Case> cases = {
        // The alerts have two curtains of 60% each.
        {"error", [] { showError("伺服器正忙，請稍後再試。"); }, 0.16f, {0.5f, 0.62f}},
        {"network error", [] { appManager().networkErrorWnd->Rise(); }, 0.16f, {0.5f, 0.53f}},
        {"settings",
         [this] { play("tap settingBtn \n tap DownloadModeConfirm/noBtn \n wait tappable ShortMenuSetting/endBtn"); },
         0.4f,
         {0.5f, 0.82f}},
        // These keep touches from the title but leave it in view.
        {"download question",
         [this] { play("tap startRange \n wait tappable DownloadModeConfirm/yesBtn"); },
         1,
         {0.5f, 0.62f}},
        {"take-over input",
         [this] {
             play(
                 "tap settingBtn \n tap DownloadModeConfirm/noBtn \n tap inputBtn \n"
                 "wait tappable TakeOverInput/noBtn");
         },
         1,
         {0.5f, 0.28f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh game for each case, so that a window left open by the case before cannot dim the
        // title a second time.
        launch();
        play("tap logoMask \n wait tappable startRange \n wait idle");
        const float before = contrast(renderer().screenshot());
        // The result is a ratio to this value. If both points had nearly the same colour, rounding
        // in the pixels would outweigh the curtain.
        ASSERT_GT(before, 100) << "the two points must stand on different colours of the title";
        c.open();
        play("wait idle");
        const Image shot = renderer().screenshot();
        EXPECT_NEAR(contrast(shot) / before, c.kept, 0.03f);
        EXPECT_THAT(colourAt(shot, c.inWindow), ElementsAre(0xFF, 0xF9, 0xE8)) << "the window's own cream";
    }
}

TEST_F(TitleTest, OldFoldersGoBehindANoticeAndOldAnimationsOnlyWhenTheyCanBeFetchedAgain) {
    // Goes through three starts. The first removes the old Texture folder after the notice but
    // keeps the animations; the second removes those too and records it in cache_version. The
    // animation file put there afterwards survives the third start, because the recorded version
    // shows that the clean-up is done.
    play(R"(player farmer
            file Texture/a.png old
            file CACHE/AVATAR/ANIM/a old
            tap logoMask
            tap startRange
            wait text OldFileDeleter#98
            shot old-files
            tap DownloadModeConfirm/noBtn
            expect no file Texture
            expect file CACHE/AVATAR/ANIM/a
            tap DownloadStartConfirm/noBtn
            tap startRange
            wait node DownloadStartConfirm
            expect no file CACHE/AVATAR/ANIM
            expect file cache_version <avatarAnimation>1
            tap DownloadStartConfirm/noBtn
            file CACHE/AVATAR/ANIM/a new
            tap startRange
            wait node DownloadStartConfirm
            expect file CACHE/AVATAR/ANIM/a)");
}

TEST_F(TitleTest, EachWayThroughTheStartUpSendsItsCommandsInTurn) {
    // The start-up's own commands, each run of one kind counted once.
    const auto startUpCommands = [this] {
        static const std::set<std::string> ours = {"issue_uuid",       "login",         "data.get_dl_list",
                                                   "data.get_version", "user.myroom",   "data.get_data",
                                                   "data.get_const",   "data.get_event"};
        std::vector<std::string> apis;
        for (const HttpFields& fields : session().sent()) {
            for (const auto& [key, api] : fields) {
                if (key == "api" && ours.contains(api) && (apis.empty() || apis.back() != api)) apis.push_back(api);
            }
        }
        return apis;
    };
    struct Case {
        const char* way;
        std::string steps;
        std::vector<std::string> sent;
    };
    const std::string fromTitle = "tap logoMask \n wait idle \n forget sent \n";
    // The order of the cases matters. The last one begins with what the first start before it has
    // stored, which is why data.get_data and data.get_const are missing from its list.
    const std::vector<Case> cases = {
        {"a newcomer, into the lesson's data",
         fromTitle + "include common/newcomer.steps",
         {"issue_uuid", "login", "data.get_dl_list", "data.get_version", "data.get_const", "data.get_event"}},
        {"settings, as far as the master data",
         "player farmer \n" + fromTitle +
             "tap settingBtn \n tap DownloadModeConfirm/yesBtn \n wait node ShortMenuSetting \n wait idle",
         {"login", "data.get_dl_list", "data.get_version", "user.myroom", "data.get_data"}},
        {"a first start",
         "player farmer \n" + fromTitle + "include common/farm.steps",
         {"login", "data.get_dl_list", "data.get_version", "user.myroom", "data.get_data", "data.get_const",
          "data.get_event"}},
        {"a start with everything kept",
         "scene Title \n wait idle \n forget sent \n include common/farm.steps",
         {"login", "data.get_dl_list", "data.get_version", "user.myroom", "data.get_event"}},
    };
    for (const Case& path : cases) {
        // Cases that choose a player begin on an empty device. The newcomer's is the first and
        // needs no reset, and the last one must not have one, since it would lose the kept data it
        // is about.
        if (path.steps.starts_with("player")) play("new device");
        play(path.steps);
        EXPECT_EQ(startUpCommands(), path.sent) << path.way;
    }
}

// The -33 toast tells the player to start again; once the start tells where a kept purchase went, it has done its work
// and would stand over the pop-up's top edge.
TEST_F(TitleTest, APurchaseDeliveredToItsBuyerIsToldWithItsAccountsNumberAndNoToastOverIt) {
    // The purchase is put on disk as its two files, then the login is refused so that the toast
    // appears. The second tap gets through, and the patched answer names another account as the
    // one that was paid.
    play(R"(player farmer
            include common/farm.steps
            scene Title
            wait idle
            file _InAppPurchase {"orderId":"moved-1","productId":"gold_30"};sandbox
            file _billingItemId 1
            server refuse login -33
            tap startRange
            wait text ApiRequest#612
            wait tappable startRange
            server patch billing.verify {"res_code":0,"paid_to":1002,"paid_to_name":"阿哲"}
            tap startRange
            wait text TitleBase#paidToBuyer)");
    // Checked only after the pop-up's text has appeared, since until then the toast may still
    // stand.
    EXPECT_THAT(drive::findTexts("ApiRequest#612"), testing::IsEmpty());
    play("expect text 阿哲（帳號編號 1002）\nwait idle\nshot paid-to-buyer-told");
}

TEST_F(TitleTest, AHundredPackagesBringAWarningExceptForANewcomer) {
    const std::string agree =
        "tap logoMask \n tap startRange \n tap DownloadModeConfirm/yesBtn \n"
        "tap DownloadStartConfirm/yesBtn \n";
    // Without this the packages could arrive and close the download view before the checks look
    // for it.
    play("server stall .zip always");
    patchDownloadList(100);
    // A newcomer starts in the tutorial, where the download runs unseen and unannounced.
    play(agree + "expect no text TitleBase#1061 \n expect no node DLView");

    play("new device \n player farmer");
    // The patch covers one list only and was used up by the newcomer's start, so the second start
    // needs its own.
    patchDownloadList(100);
    play(agree + "expect text TitleBase#1061 \n expect no node DLView \n tap ErrorWnd/btn \n expect node DLView");
    EXPECT_TRUE(appManager().isActiveLoadAndServerObj());
}

TEST_F(TitleTest, InTheTutorialTheDownloadRunsUnseenAndOutlivesTheTitle) {
    // A null tutorial in the login reply puts the player into the lesson.
    play(R"(server patch login {"tutorial":null}
            include common/newcomer.steps
            expect no node DLView
            expect not sent data.get_data)");
    // The title is gone by now, yet the download goes on, so it cannot belong to the title's
    // scene. The crop table is filled although data.get_data was not sent.
    EXPECT_TRUE(downloads().isDownload());
    EXPECT_FALSE(AppFunc::getGameData().m_appCrop.empty());
}

TEST_F(TitleTest, TheTakeOverIdIsCheckedAndSentAsTyped) {
    play(R"(new device
            tap logoMask
            tap settingBtn
            tap DownloadModeConfirm/yesBtn
            wait idle
            tap inputBtn
            tap codeBtn
            type NOSUCHCODE)");
    struct Case {
        std::string typed;
        bool sent;
    };
    // 2147483648 is one more than a signed 32-bit number holds, so it is refused like the letter
    // in 12a. Blanks around the number, a sign and leading zeros pass the check.
    for (const Case& id : {Case{"12a", false}, Case{"2147483648", false}, Case{" -7 ", true}, Case{"+0042", true}}) {
        // Forgets the round before, so that a transfer found below belongs to this id.
        session().sent().clear();
        play("tap idBtn \n type \"" + id.typed + "\" \n tap TakeOverInput/yesBtn \n wait idle");
        const auto transfer = std::ranges::find_if(session().sent(), [](const HttpFields& fields) {
            return std::ranges::count(fields, std::pair<std::string, std::string>("api", "transfer")) > 0;
        });
        ASSERT_EQ(transfer != session().sent().end(), id.sent) << id.typed;
        if (!id.sent) {
            play("expect text TakeOverInput#502");
            continue;
        }
        // The number is parsed only to check it. What goes out is the text itself: +0042 is sent
        // with its sign and zeros, not as 42.
        EXPECT_THAT(*transfer, testing::Contains(testing::Pair("id", id.typed)));
        play("tap ErrorWnd/btn");
    }
}

// The code's display keeps the expiry in its date row, to the minute, and never draws that row; a time that does not
// read is reported, leaves the row empty and still shows the code.
TEST_F(TitleTest, TheTakeOverCodesExpiryIsWrittenIntoItsUndrawnRow) {
    play(R"(player farmer
            tap logoMask
            tap settingBtn
            tap DownloadModeConfirm/yesBtn
            wait idle
            include common/settings-down.steps)");
    // A blank in a script's JSON is written as an escape.
    for (const auto& [sent, written] : {std::pair{R"(2025-06-01\u002009:05:59)", "2025/06/01 09:05"}, {"soon", ""}}) {
        // The script is told beforehand that this reply will be reported as unreadable, so that
        // the report counts as expected.
        if (*written == '\0') play("expect unread user.issue_transfer_code");
        // Doubled braces come out of fmt::format as single ones; the lone pair inside the quotes
        // takes the time.
        play(fmt::format(R"(server patch user.issue_transfer_code {{"expiry_dttm":"{}"}}
                            tap issueBtn
                            tap TakeOverIssueConfirm/yesBtn
                            wait node TakeOverConfirm/codeText
                            wait idle)",
                         sent));
        Node& display = *world().find("TakeOverConfirm");
        for (const char* row : {"dttmTitle", "dttmText"})
            EXPECT_FALSE(display.FindDeep(row, Node::IncludeInactive)->activeInTree()) << row;
        // The row is inactive, so the search has to include inactive nodes to find it. The seconds
        // are cut off and not rounded: 09:05:59 becomes 09:05.
        EXPECT_EQ(display.FindDeep("dttmText", Node::IncludeInactive)->get<GUI3DTextBase>()->text(), written) << sent;
        EXPECT_FALSE(display.FindDeep("codeText")->get<GUI3DTextBase>()->text().empty());
        play("tap TakeOverConfirm/endBtn\nwait idle");
    }
}

TEST_F(TitleTest, AQuestLevelUpFromATakeOverCodeWaitsForTheGame) {
    play(R"(player farmer
            tap logoMask
            tap settingBtn
            tap DownloadModeConfirm/yesBtn
            wait idle
            include common/settings-down.steps
            server patch user.issue_transfer_code {"quest_data":{"finish_quest":true,"levelup":{"level":21}}}
            tap issueBtn
            tap TakeOverIssueConfirm/yesBtn
            wait node TakeOverConfirm)");
    // At the title the level-up is noted and its show is put on the list, but nothing plays yet.
    EXPECT_TRUE(appManager().IsQuestLevelup);
    EXPECT_FALSE(appManager().StagingPlayerObj.IsEmptyStagingList());
    EXPECT_FALSE(appManager().StagingPlayerObj.IsPlayStage());
}

TEST_F(TitleTest, InTheGameThatLevelUpIsShownOnce) {
    play(R"(player farmer
            include common/farm.steps
            include common/settings.steps
            include common/settings-down.steps
            server patch user.issue_transfer_code {"quest_data":{"levelup":{"level":21}}}
            tap issueBtn
            tap TakeOverIssueConfirm/yesBtn
            wait node TakeOverConfirm)");
    StagingPlayer& shows = appManager().StagingPlayerObj;
    EXPECT_TRUE(shows.IsPlayStage());
    // Counted while the show is on. Clearing the list must leave the number as it is; a level-up
    // staged twice would bring further nodes at this point.
    const std::size_t nodes = appManager().GUI.children().size();
    shows.ClearStagingList();
    EXPECT_EQ(appManager().GUI.children().size(), nodes) << "a second show was waiting";
}

TEST_F(TitleTest, AnotherKindOfFarmIsEnteredByWayOfRefresh) {
    play("player married \n include common/farm.steps");
    // A handle does not keep its node alive and turns false once the node is destroyed, which
    // shows below that the old ground is really gone.
    const Handle<Node> ground = appManager().FarmBackGround;
    const Object listener;
    std::vector<std::string> left;
    world().onSceneUnloaded(bindTo(listener, [&left](const std::string& scene) { left.push_back(scene); }));

    goToOwnFarm(FarmType::Couple);
    play("wait idle \n expect scene MainFarm");
    // The farm's scene has the same name before and after, so the name alone cannot show that it
    // was loaded anew. The unloaded scenes do: first the old farm, then Refresh in between.
    EXPECT_EQ(left, (std::vector<std::string>{"MainFarm", "Refresh"}));
    EXPECT_FALSE(ground);
    EXPECT_EQ(appManager().FarmBackGround->name, "cupbg_00_a00_000(Clone)");
}

} // namespace
} // namespace grelo
