/*
 * Checks how a command travels from its builder call through the session to a stub server and back
 * into the game's state, its handler or its waiting task. Most tests first prepare the server with
 * a refusal, a patch or a dropped connection, then send, then let a play script run frames, tap
 * buttons and look for texts and scenes. The success counter and the overlay tell how each
 * exchange ended. Server preparations must come before the script that runs the frames, and
 * handlers write to locals of the test, so scripts run until the replies are in.
 */
#include "engine/gfx/camera.h"
#include "engine/gfx/draw_list.h"
#include "engine/gfx/renderer.h"
#include "engine/input/collider.h"
#include "engine/input/touches.h"
#include "engine/io/files.h"
#include "engine/scene/screen.h"
#include "engine/scene/worker.h"
#include "game/core/app_settings.h"
#include "game/core/server_clock.h"
#include "game/core/staging_player.h"
#include "game/core/text.h"
#include "game/data/app_user_data.h"
#include "game/data/quest_priority.h"
#include "game/net/failure_popups.h"
#include "game/ui/app_manager.h"
#include "game/ui/wait_overlay.h"
#include "game/ui/widgets/text_widget.h"
#include "net/net_test.h"
#include "support/stub_server.h"

namespace grelo {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Pair;

// Searches depth first and counts the starting node itself. A match ends the search of its own
// branch, and a null result sends the caller on to the next sibling, so the first non-null hit
// wins.
const GUI3DTextBase* textBelow(const Node& node, std::string_view name) {
    if (node.name == name) return node.get<GUI3DTextBase>();
    for (const auto& child : node.children()) {
        if (const GUI3DTextBase* found = textBelow(*child, name)) return found;
    }
    return nullptr;
}

/// The network error names the kind of failure in the game's words and leaves the transport's own to the log.
void expectFailureToldAs(std::string_view kind) {
    // A failed ASSERT leaves only this helper, not the test that called it; the calling test goes
    // on with its next line.
    ASSERT_TRUE(appManager().isActiveNetworkErrorWnd());
    const GUI3DTextBase* explain = textBelow(*world().find("NetworkErrorWnd"), "explain");
    ASSERT_TRUE(explain);
    std::string shown = explain->text();
    // The label may break its text over lines, which would split the phrase looked for below.
    std::erase(shown, '\n');
    EXPECT_THAT(shown, HasSubstr(T::_(kind)));
    // Any Latin letter would betray the transport's own message. The cast matters because isalpha
    // is undefined for negative values, and bytes of UTF-8 text can be negative as plain char.
    EXPECT_FALSE(std::ranges::any_of(shown, [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }))
        << shown;
}

// Puts each test inside the game with a session already logged in. The three steps build on each
// other, so a test that needs another starting point uses NetTest directly.
class CommandTest : public NetTest {
protected:
    void SetUp() override {
        open();
        logIn();
        enterGame();
    }

    // The handler holds a pointer to the fixture, so it must not be called after the test has
    // ended.
    Command::Handler counted() {
        return [this] { ++successes; };
    }

    // Starts at zero in each test, since the framework builds a new fixture for every one.
    int successes = 0;
};

// Follows one command both ways: its fields out to the server, the reply back into the handler,
// the user data and the clock.
TEST_F(CommandTest, PostsItsFieldsWithTheSessionAndTakesInTheCommonBlocks) {
    server().set("hold", {"gold", "77"});
    apiRequest().dat_ver = 9;
    Json reply;
    // One value of each supported sort, to show its form on the wire: the flag becomes "1", the
    // list {3, 4} becomes "3,4" and the enumerator its number, "22".
    command("user.get_item", {{"id", 1}, {"kind", ItemKind::Interior}, {"all", true}, {"ids", std::vector{3, 4}}})
        .with("name", "小 禾&")
        .send([&](const Json& success) { reply = success; });
    // No frame has run since the send, so the overlay must go up within send itself and leave no
    // moment for a touch.
    EXPECT_TRUE(overlayIsUp());
    play("wait frames 2");

    // ElementsAre also fixes the order: the command's own fields, then those added by with, then
    // the common ones.
    EXPECT_THAT(
        session().sent().back(),
        ElementsAre(Pair("id", "1"), Pair("kind", "22"), Pair("all", "1"), Pair("ids", "3,4"), Pair("name", "小 禾&"),
                    Pair("api", "user.get_item"), Pair("app_ver", "137"), Pair("dat_ver", "9"), Pair("pf", "1")));
    // Read back as the server decoded it, so the space, the ampersand and the multi-byte
    // characters must all survive encoding.
    EXPECT_EQ(server().takeReceived().back().fields.at("name"), "小 禾&");
    EXPECT_FALSE(reply["crop"].empty());
    EXPECT_EQ(AppFunc::getUserData().m_user.gold, 77);
    EXPECT_EQ(serverClock().m_serverRequestDttm(), reply["request_dttm"].asText());
    // Stays set after the reply, although the overlay is down.
    EXPECT_TRUE(apiRequest().server_request);
    EXPECT_FALSE(overlayIsUp());
}

TEST_F(CommandTest, CommandsTakeTurnsAndTheLastOneLowersTheOverlay) {
    std::vector<bool> overlayAtReply;
    for (int i = 0; i < 2; ++i) command("user.myroom").send([&] { overlayAtReply.push_back(overlayIsUp()); });
    // Both commands count as pending at once, yet only one call is on its way: the second waits in
    // the queue.
    EXPECT_EQ(apiRequest().apiStack.at("user.myroom"), 2);
    EXPECT_EQ(http().inFlight(), 1);
    play("wait idle");
    // The first handler still sees the overlay because another command is waiting. For the last
    // one it is lowered before the handler runs, so a handler may raise it again or open a window.
    EXPECT_THAT(overlayAtReply, ElementsAre(true, false));
    EXPECT_THAT(apiRequest().apiStack, IsEmpty());

    // With keepOverlay the last command does not lower it, and it is still up frames after the
    // reply.
    command("user.myroom").keepOverlay().send();
    play("wait frames 5");
    EXPECT_TRUE(overlayIsUp());
}

TEST_F(CommandTest, ALongReplyIsReadAsideAndTheNextCommandWaitsForIt) {
    const std::string padding(100'000, 'x');
    server().inject("user.myroom", {.kind = server::Mishap::Kind::Patch, .patch = R"({"padding":")" + padding + "\"}"});
    // Empties the server's record of the requests made during set-up, so that the count below
    // covers just this test.
    server().takeReceived();
    std::vector<std::string> heard;
    std::size_t sentBeforeTheFirstWasRead = 0;
    command("user.myroom").send([&](const Json& reply) {
        heard.push_back(reply["padding"].asText());
        // A count of 1 means the second request had not reached the server while the first reply
        // was still being read.
        sentBeforeTheFirstWasRead = server().takeReceived().size();
    });
    // The injected patch serves one reply only, so this one has no padding and gives the default.
    command("user.myroom").send([&](const Json& reply) { heard.push_back(reply["padding"].asText("none")); });
    play("wait idle");
    EXPECT_THAT(heard, ElementsAre(padding, "none"));
    EXPECT_EQ(sentBeforeTheFirstWasRead, 1u);
    EXPECT_FALSE(overlayIsUp());
}

TEST_F(CommandTest, WhileLiveFramesAreDrawnAListsReplyIsReadAsideAndHeardAFrameLater) {
    Worker& reader = *world().findService<Worker>();
    // Whether the frame that took the reply in handed it to the worker rather than to the command; it is heard in
    // the frame after the worker has read it. How many frames the reply takes to come depends on the machine.
    const auto readAside = [&](std::string* padding) {
        bool heard = false;
        command("user.myroom").send([&](const Json& reply) {
            heard = true;
            if (padding) *padding = reply["padding"].asText("none");
        });
        // Taken after sending, so work the reader already had does not pass for this reply.
        const std::size_t reading = reader.inFlight();
        // Ends when the handler has run, when the worker has taken something up, or after 1000
        // frames, so that a lost reply fails the test instead of hanging it.
        for (int frames = 0; !heard && reader.inFlight() == reading && frames < 1000; ++frames) play("wait frames 1");
        const bool aside = !heard && reader.inFlight() > reading;
        // Waiting finishes the reading but does not call the handler; that takes one more frame on
        // the main thread.
        reader.wait();
        play("wait frames 1");
        EXPECT_TRUE(heard);
        return aside;
    };
    const std::string padding(8'000, 'x');
    server().inject("user.myroom", {.kind = server::Mishap::Kind::Patch, .patch = R"({"padding":")" + padding + "\"}"});
    std::string heard;
    EXPECT_FALSE(readAside(&heard)) << "no live frame drawn yet: read at once";
    EXPECT_EQ(heard, padding);

    // Drawing one live frame is what changes the outcome: the same 8,000 characters were read at
    // once before it and go to the worker after it.
    renderer().draw(1136, 640, {0, 0, 1136, 640});
    // The injected patch is used up by now, so this reply is short. Both conditions, a drawn frame
    // and a long reply, are needed for reading aside.
    EXPECT_FALSE(readAside(nullptr)) << "a short reply is read in its frame";
    server().inject("user.myroom", {.kind = server::Mishap::Kind::Patch, .patch = R"({"padding":")" + padding + "\"}"});
    heard.clear();
    EXPECT_TRUE(readAside(&heard));
    EXPECT_EQ(heard, padding);
    EXPECT_FALSE(overlayIsUp());
}

TEST_F(CommandTest, ARefusalGetsItsOwnTextAndFollowUp) {
    std::string log;
    // The inner lambda copies the word, as the parameter is gone once note returns, but refers to
    // the log, which outlives every send here.
    const auto note = [&](const char* word) { return [&log, word] { log += word; }; };
    // Built once and sent five times, so sending must leave the command unchanged.
    const Command request = command("user.myroom")
                                .refusal(1, "one")
                                .refusal(2, "two", note("own "))
                                .onRefusal(3, note("handler "))
                                .accept(4)
                                .otherwise("other")
                                .whenRefused(note("undo "))
                                .afterRefusal(note("after "));
    // The log shows which follow-ups ran, and in which order. Code 1 has a text but no follow-up
    // of its own, so it gets "undo after "; code 2 brings its own, which replaces the general one
    // and gives "undo own ". Code 3 has a handler in place of a window, code 4 counts as a success
    // and undoes nothing, and -20, which is not listed, falls to otherwise.
    const struct {
        int code;
        const char* text;
        const char* log;
    } cases[] = {{1, "one", "undo after "},
                 {2, "two", "undo own "},
                 {3, nullptr, "undo handler "},
                 {4, nullptr, "success "},
                 {-20, "other", "undo after "}};
    for (const auto& each : cases) {
        log.clear();
        server().inject("user.myroom", {.code = each.code});
        request.send(note("success "));
        play(each.text ? fmt::format("expect text {}\ntap ErrorWnd/btn", each.text)
                       : "wait idle\nexpect no node ErrorWnd");
        EXPECT_EQ(log, each.log) << each.code;
        EXPECT_FALSE(overlayIsUp());
    }
}

TEST_F(CommandTest, NothingIsHeardOnceTheOwnerIsGone) {
    play("server refuse user.myroom 1");
    {
        // The owner dies at the end of this block, before any frame has brought the reply. Neither
        // the success handler nor the refusal's window may appear then, yet the overlay must still
        // come down.
        const Object screen;
        command("user.myroom").otherwise("too late").send(bindTo(screen, [this] { ++successes; }));
    }
    play("wait idle\nexpect no node ErrorWnd");
    EXPECT_EQ(successes, 0);
    EXPECT_FALSE(overlayIsUp());
}

// Stops at the first command that does not succeed, so the log tells how far it came. The log is
// held by reference and must outlive the task.
Task askTwice(std::vector<std::string>& log) {
    const Json first = co_await command("user.get_item").with("id", 1).otherwise(T::_("ApiRequest#738"), goTo("Shop"));
    log.emplace_back(first["crop"].empty() ? "no crops" : "crops");
    co_await command("user.myroom");
    log.emplace_back("room");
}

TEST_F(CommandTest, ATaskGoesOnOnlyAfterASuccess) {
    std::vector<std::string> log;
    begin(askTwice(log));
    // Steps the session by hand so that the overlay is checked between any two steps, including
    // the one where the first command has ended and the second begins.
    while (!completed) {
        EXPECT_TRUE(overlayIsUp()) << "a gap between two commands would let a touch through";
        session().step();
    }
    EXPECT_THAT(log, ElementsAre("crops", "room"));

    log.clear();
    // Only the second command is refused: the first entry is logged, "room" is not, and run
    // reports that the task did not complete.
    play("server refuse user.myroom 5");
    EXPECT_FALSE(run(askTwice(log)));
    EXPECT_THAT(log, ElementsAre("crops"));
    play("expect node ErrorWnd");
}

// Asks for an absent key without giving a default, which is the fault. As it happens inside the
// task, it takes another way out than a fault in a handler.
Task readMissingKey() {
    const Json reply = co_await command("user.myroom").keepOverlay();
    reply["missing"].asInt();
}

TEST_F(CommandTest, AFaultWhileReadingAReplyLeadsToTheTitle) {
    // Three places where reading can fail: in a handler, in a task that has resumed, and in the
    // common blocks, where gold is a word instead of a number. The last fails before the handler,
    // so the success count stays at zero.
    const std::function<void()> readers[] = {
        [] { command("user.myroom").keepOverlay().send([](const Json& reply) { reply["missing"].asInt(); }); },
        [this] { begin(readMissingKey()); },
        [this] {
            patch("user.myroom", R"({"user_param":{"gold":"plenty"}})");
            command("user.myroom").send(counted());
        },
    };
    for (const auto& read : readers) {
        // The round before ended on the title, so the game has to be entered anew.
        enterGame();
        read();
        EXPECT_EQ(runIntoFault().size(), 1u);
        // Holds for the first two readers as well, although they asked to keep the overlay: a
        // fault lowers it regardless.
        EXPECT_FALSE(overlayIsUp());
        play("expect text Command#unreadable\ntap ErrorWnd/btn\nexpect scene Title");
    }
    EXPECT_EQ(successes, 0);
}

Task failALaterFrame() {
    const Json reply = co_await command("user.myroom");
    // Moves the fault out of the frame that handled the reply, so it can no longer be caught
    // together with the reading of it.
    co_await nextFrame();
    reply["missing"].asInt();
}

Task waitOnAFailingCondition() {
    co_await command("user.myroom");
    // The frame number is captured when the condition is made. A check in that same frame passes
    // and returns false; the first check in a later frame throws.
    co_await until([asked = world().frameCount()] {
        require(world().frameCount() == asked, "a condition that fails in a later frame");
        return false;
    });
}

/// A button that fails at once, in front of everything else.
void tapAFailingButton() {
    Node& scene = world().scene();
    // The camera draws the layer whose bit is set in its mask, bit 30, which is the layer given to
    // the button below; the two must change together.
    scene.spawn<Camera>("front", 1u << 30, 1000);
    Collider& button = scene.spawn<Collider>("failing", Rect{-50, -20, 100, 40});
    button.node().layer = 30;
    button.handlers.onUpAsButton = [] { throw Fault("in a tap"); };
    const Vec2 centre = screen().size / 2.0f;
    touches().press(0, centre);
    // The press needs a frame of its own before the release. The release is left pending, so the
    // fault comes up in the frames that the caller runs.
    world().runFrame();
    touches().release(0, centre);
}

TEST_F(CommandTest, AFaultInATapOrInATaskAfterItsReplyLeadsToTheTitle) {
    const std::function<void()> failures[] = {
        [this] { begin(failALaterFrame()); },
        [this] { begin(waitOnAFailingCondition()); },
        tapAFailingButton,
    };
    for (const auto& fail : failures) {
        enterGame();
        fail();
        EXPECT_EQ(runIntoFault().size(), 1u);
        play("expect text Command#failed\ntap ErrorWnd/btn\nexpect scene Title");
    }
}

TEST_F(CommandTest, RetrySendsEveryFailedCommandAgainUnchanged) {
    // A retry repeats its command's key, by which the server knows it; a new command has a new one.
    std::vector<std::string> keys;
    // Registered after set-up, so the keys begin with the first command below.
    http().observe([&keys](const HttpCall& call) {
        for (const auto& [name, value] : call.headers) {
            if (name == "Idempotency-Key") keys.push_back(value);
        }
    });
    play("server drop * times 2");
    command("user.get_item", {{"id", 2}}).send(counted());
    command("user.myroom").send(counted());
    play("wait frames 10\nshot network_error");
    EXPECT_FALSE(overlayIsUp());
    expectFailureToldAs("Transfer#brokenOff");
    // Takes the two failed requests out and leaves the record empty, so that what the retry sends
    // can be compared as a whole.
    const std::vector<HttpFields> failed = std::exchange(session().sent(), {});

    // A single tap sends both again, in their old order.
    play("tap NetworkErrorWnd/yesBtn\nwait idle");
    EXPECT_EQ(session().sent(), failed);
    EXPECT_EQ(successes, 2);

    command("user.get_item", {{"id", 2}}).send(counted());
    play("wait idle");
    // Entries 0 and 1 are the first tries, 2 and 3 their retries, and 4 is the new command. It has
    // the same fields as the first and still needs a key of its own.
    ASSERT_EQ(keys.size(), 5);
    EXPECT_THAT(keys[0], testing::MatchesRegex("[0-9a-f]{32}"));
    EXPECT_EQ(keys[2], keys[0]);
    EXPECT_EQ(keys[3], keys[1]);
    EXPECT_NE(keys[1], keys[0]);
    EXPECT_NE(keys[4], keys[0]);
}

TEST_F(CommandTest, GivingUpAfterATimeOutEndsATaskThatOutlivesTheScene) {
    play("server stall user.get_item");
    std::vector<std::string> log;
    // Started on the app manager rather than with begin, so that the change of scene does not end
    // it. What must end it is the answer No.
    const TaskHandle task = appManager().start(askTwice(log));
    // Stops just short of the time-out: no window yet at 44.8 seconds, and the next script waits
    // for it to open.
    play("wait seconds 44.8");
    EXPECT_FALSE(appManager().isActiveNetworkErrorWnd());
    play("expect text ApiRequest#213\ntap NetworkErrorWnd/noBtn\nexpect scene Title\nwait frames 1");
    EXPECT_FALSE(task.running());
    // The first command never succeeded, so the task ended without passing its first co_await.
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(CommandTest, WhatNeverLeftTheDeviceLeavesNoSoundingAsAFailureUnderWayLastSetIt) {
    struct Case {
        bool offline;
        const char* heard;
        const char* notHeard;
    };
    // The order is the test. Offline first sounds "back"; the failure under way then sets "tap",
    // and the second offline window, which sets nothing itself, still sounds "tap".
    const Case cases[] = {{true, "back", "tap"}, {false, "tap", "back"}, {true, "tap", "back"}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.offline ? "offline" : "under way");
        if (each.offline)
            askToRetryOffline(T::_("ApiRequest#146"), {});
        else
            askToRetry(T::_("ApiRequest#213"), {});
        play(
            fmt::format("forget heard\ntap NetworkErrorWnd/noBtn\nexpect scene Title\nexpect heard {} 1\n"
                        "expect heard {} 0",
                        each.heard, each.notHeard));
    }
}

TEST_F(CommandTest, AParallelCommandLeavesTheScreenAsItFoundIt) {
    // A state that ordinary commands would disturb: the load mask is up and the request flag is
    // off, and both must be found so afterwards.
    appManager().loadMaskActive(true);
    apiRequest().setServerRequest(false);
    command("user.return").parallel().send(counted());
    command("farm.get_info").parallel().send(counted());
    EXPECT_TRUE(appManager().isActiveParallelRequestMask());
    play("wait frames 4");
    EXPECT_EQ(successes, 2);
    EXPECT_TRUE(appManager().isActiveLoadMask());
    EXPECT_FALSE(appManager().isActiveLoadAndServerObj() || appManager().isActiveParallelRequestMask());
    EXPECT_FALSE(apiRequest().server_request);

    // Also when it has to be sent again.
    apiRequest().setServerRequest(true);
    play("server drop user.return");
    command("user.return").parallel().send(counted());
    play("tap NetworkErrorWnd/yesBtn\nwait idle");
    EXPECT_EQ(successes, 3);
    EXPECT_TRUE(apiRequest().server_request);
}

TEST_F(CommandTest, WhatConcernsTheSessionLeavesTheScene) {
    // Both start at 1 so that the replies below naming 2 are newer. The app version 138 is
    // likewise one above the 137 that commands send.
    apiRequest().dat_ver = 1;
    apiRequest().dat_rev = 1;
    // Rows without a scene lead to the title. A null message means that no text is checked, not
    // that none is shown. The -35 row must stay last, since its window is the one tapped after the
    // loop.
    const struct {
        const char* reply;
        const char* message;
        const char* scene = "Title";
    } cases[] = {
        {R"({"res_code":-17,"maint_text":"Back at two"})", "ApiRequest#597"},
        {R"({"res_code":-33})", "ApiRequest#612"},
        {R"({"res_code":-34})", nullptr, "UserEntry"},
        {R"({"res_code":-36})", "ApiRequest#653"},
        {R"({"res_code":-65})", "ApiRequest#666"},
        {R"({"res_code":-67})", "ApiRequest#688"},
        {R"({"res_code":-256})", "ApiRequest#700"},
        {R"({"res_code":-66})", nullptr},
        {R"({"last_data_ver":2})", "ApiRequest#426"},
        {R"({"last_appdata_rev":2})", "ApiRequest#443"},
        {R"({"const_ver":2})", "ApiRequest#460"},
        {R"({"last_app_ver":138})", nullptr},
        {R"({"res_code":-35})", "ApiRequest#633"},
    };
    writeFile(dataFile("uuid"), "an id");
    for (const auto& each : cases) {
        SCOPED_TRACE(each.reply);
        enterGame();
        patch("user.myroom", each.reply);
        command("user.myroom").send(counted());
        play(fmt::format("expect scene {}", each.scene));
        if (each.message) play(fmt::format("expect text {}", each.message));
    }
    // The account taken over is read on the title, and its button goes on waiting for the start.
    appManager().waitOverlay.isLoading = false;
    play("tap ErrorWnd/btn\nexpect no node ErrorWnd");
    EXPECT_TRUE(appManager().waitOverlay.isLoading);
    EXPECT_EQ(successes, 0);
    // Left behind by earlier rows, the maintenance text by the very first, so later replies must
    // not wipe them.
    EXPECT_TRUE(game().m_maintenanceFlag && game().m_appUpdateFlag);
    EXPECT_EQ(game().m_maintenanceText, "Back at two");
    // Written before the loop; one of the replies has to remove it.
    EXPECT_FALSE(exists(dataFile("uuid")));
}

TEST_F(CommandTest, HalfAReplyLeadsToTheTitle) {
    play("server garble user.myroom");
    // A reply that breaks off must not count as a success, not even in part.
    command("user.myroom").send(counted());
    play("expect text ApiRequest#713\nexpect scene Title");
    EXPECT_EQ(successes, 0);
}

TEST_F(CommandTest, NewerDataIsNoNewsInTheTutorialOrAtTheTitle) {
    // Version 0 makes the server's data newer than the game's, which would otherwise lead to the
    // title as in the test above.
    apiRequest().dat_ver = 0;
    game().m_tutorialFlag = true;
    command("user.myroom").send(counted());
    play("wait idle\nexpect scene Shop");

    game().m_tutorialFlag = false;
    world().loadScene("Title");
    session().step();
    command("user.myroom").send(counted());
    play("wait frames 3");
    EXPECT_EQ(successes, 2);
}

TEST_F(CommandTest, AFinishedQuestLosesItsPinAndQueuesItsShows) {
    questPriority().setId(7);
    questPriority().saveData();
    // The pinned quest, 7, is the second of two finished ones, so the whole list has to be
    // searched.
    patch("user.myroom", R"({"quest_data":{"finish_quest":true,"id":[3,7],"levelup":{"level":21}}})");
    command("user.myroom").send();
    play("wait frames 3");

    // Reads the file and not the object in memory: the pin must be cleared on disk too, where -1
    // stands for no pin.
    EXPECT_THAT(readFile(dataFile("questPriorityData")), HasSubstr("<id>-1</id>"));
    EXPECT_FALSE(appManager().StagingPlayerObj.IsEmptyStagingList());
    EXPECT_TRUE(appManager().IsLevelupOutsideFarmScene);
    EXPECT_FALSE(appManager().IsQuestLevelup);
}

TEST_F(CommandTest, TakeOverCodesNeverLeaveTheMachineInPlainHttp) {
    // Not a loopback address, and yet nothing goes out.
    appSettings().server = "http://0.0.0.0:1";
    std::vector<std::string> schemes;
    http().observe([&](const HttpCall& call) { schemes.push_back(Url::parse(call.url)->scheme); });
    // The first goes out as the settings say. The next two are raised to https by their names, and
    // login by the call to secure, which gives one "http" and three "https".
    for (const char* api : {"user.myroom", "transfer", "user.issue_transfer_code"}) command(api).send();
    command("login").secure().send();
    play("wait frames 10");

    // Whether this address counts as reachable depends on the build or the settings, so both
    // outcomes are accepted. If it does not, no call may be made at all and the offline text
    // appears.
    if (HttpClient::isReachable(appSettings().server)) {
        EXPECT_THAT(schemes, ElementsAre("http", "https", "https", "https"));
    } else {
        EXPECT_THAT(schemes, IsEmpty());
        play("expect text ApiRequest#146");
    }
}

TEST_F(NetTest, AnHttpsServerIsBelievedOnlyWithATrustedCertificate) {
    // Declared before the server and therefore destroyed after it, so the certificate file lasts
    // as long as the server does.
    const TemporaryFolder folder;
    StubServer remote(folder.path() / "server.pem");
    remote.serve("/vexo/", {.body = R"({"res_code":0})", .headers = {{"set-cookie", "session=abc"}}});
    open({.server = remote.url()});

    int successes = 0;
    command("login").send([&] { ++successes; });
    play("expect node NetworkErrorWnd");
    expectFailureToldAs("Transfer#tls");
    // The connection fails before any request is sent, so no field of the login reaches a server
    // that is not yet believed.
    EXPECT_THAT(remote.requests(), IsEmpty());

    // The same certificate file now serves as the authority, and the retry of the waiting login
    // goes through.
    http().trustAuthority(folder.path() / "server.pem");
    play("tap NetworkErrorWnd/yesBtn\nwait idle");
    command("user.myroom").send([&] { ++successes; });
    play("wait idle");
    EXPECT_EQ(successes, 2);
    // The login carries no cookie; its reply sets one, and the next command sends it back.
    EXPECT_EQ(remote.requests().at(0).cookie, "");
    EXPECT_EQ(remote.requests().at(1).cookie, "session=abc");
}

} // namespace
} // namespace grelo
