/*
 * Plays short scripts against a small world and checks what the script commands do, what their
 * failures say, and how they deal with the server, the keyboard and the clock. The fixture starts
 * an empty game with one camera and a window named Shop; tests hang buttons in it, whose taps land
 * in one shared list. Scripts run through play, or through failureOf where the text of the failure
 * matters. State carries over from one play to the next within a test, so the order of the plays
 * counts.
 */
#include <gmock/gmock.h>

#include "drive/failure.h"
#include "engine/base/fault.h"
#include "engine/gfx/camera.h"
#include "engine/input/touches.h"
#include "engine/io/folders.h"
#include "engine/net/http_client.h"
#include "engine/text/label.h"
#include "game/core/app_settings.h"
#include "game/data/reading.h"
#include "platform/keyboard.h"
#include "support/game_test.h"

namespace grelo {
namespace {

using testing::HasSubstr;

// Takes five frames: x is 1000, 800, 600, 400 and 200 at the waits, then the loop ends with the
// window at 0.
Task slideIn(Node& window) {
    for (window.position.x = 1000; window.position.x > 0; window.position.x -= 200) co_await nextFrame();
}

class Script : public GameTest {
protected:
    Script() {
        launchEmpty();
        world().scene().spawn<Camera>("camera", 1u);
        window = world().scene().addChild("Shop");
    }

    // Each call adds a row of its own, so a second buyBtn is reached as row[1]/buyBtn. x is both
    // the button's place and the mark its tap leaves in taps, which tells equal names apart.
    Collider& button(const std::string& name, float x) {
        Collider& collider = window->addChild("row").spawn<Collider>(name, Rect::around({0, 0}, {100, 40}));
        collider.node().position.x = x;
        collider.handlers.onUpAsButton = [this, x] { taps.push_back(x); };
        return collider;
    }

    // Gives an empty string when the lines play through, which no expected message matches.
    // Anything thrown other than a drive::Failure passes on and fails the test.
    std::string failureOf(const std::string& lines) {
        try {
            play(lines);
            return "";
        } catch (const drive::Failure& failure) {
            return failure.what();
        }
    }

    // Sends straight from the test, with no game code between, so a request exists exactly when a
    // test wants one.
    static HttpTransfer send(const std::string& api) {
        return http().send({appSettings().serverRoot(), HttpFields{{"api", api}, {"crop", "[1,2]"}}});
    }

    Handle<Node> window;
    std::vector<float> taps;
};

TEST_F(Script, TapsByPathTextAndPixelOnceTheWindowRests) {
    button("buyBtn", -200);
    button("buyBtn", 0);
    button("endBtn", 200).node().spawn<Label>("caption", "<color=#ff0000>關</color>閉", 40);
    world().tasks().start(*window, slideIn(*window));
    // With the origin at pixel (568, 320), pixel 368 is x = -200, the first button. The caption is
    // found as 關閉 although a colour tag splits it. The drag starts at 568 + 200 = 768 and adds no
    // fifth tap.
    play("tap Shop/buyBtn # the first\n tap row[1]/buyBtn\n tap text 關閉\n tap 368 320\n drag endBtn by 0 100");
    EXPECT_THAT(taps, testing::ElementsAre(-200, 0, 200, -200));
    EXPECT_EQ(touches().pointer(), Vec2(768, 220));
}

TEST_F(Script, SaysWhichLineFailedAndWhy) {
    button("buyBtn", 0).node().spawn<Label>("caption", "買", 40);
    button("offBtn", 200).enabled = false;
    // The smaller z puts the curtain in front of both buttons, yet offBtn must be reported as
    // switched off, not as covered.
    window->spawn<Collider>("curtain", Rect::around({0, 0}, {2000, 2000})).node().position.z = -1;
    const std::pair<const char*, const char*> cases[] = {
        {"wait frames 1\n\ntap buyBtn", "script:3: tap buyBtn\n    Shop/row/buyBtn is covered by Shop/curtain"},
        {"tap text 買", "covered by Shop/curtain"},
        {"tap offBtn", "switched off"},
        {"tap Farm/buyBtn", "there is no node"},
        {"expect no node buyBtn", "is there"},
        {"expect text 賣", "no text"},
        {"expect no text 買", "holds 買"},
        {"wait frames many", "no whole number"},
        {"wait frames 1 2", "too many"},
        {"jump", "no such command"},
        {"include nowhere.journey", "cannot be read"},
        {"player nobody", "nobody"},
    };
    for (const auto& [lines, message] : cases) EXPECT_THAT(failureOf(lines), HasSubstr(message));
    EXPECT_TRUE(taps.empty());

    // The fault is reported between two plays, and the next one fails with it though its own line
    // is harmless.
    reportFault("a missing picture");
    EXPECT_THAT(failureOf("wait frames 1"), HasSubstr("a missing picture"));
}

TEST_F(Script, RepliesTakeNoGameTimeUnlessStalled) {
    const HttpTransfer answered = send("issue_uuid");
    play("wait frames 1\n server stall login");
    EXPECT_TRUE(answered.succeeded());

    const HttpTransfer stalled = send("login");
    play("wait frames 30");
    EXPECT_FALSE(stalled.done());
    play("server heal\n wait idle");
    EXPECT_TRUE(stalled.done());

    // The = sign compares the whole value, so 1 does not match [1,2], and the message quotes what
    // was sent. The ~ sign below asks only that 1,2 be contained.
    EXPECT_THAT(failureOf("expect sent login crop=1"), HasSubstr("login crop=[1,2]"));
    EXPECT_THAT(failureOf("expect not sent login"), HasSubstr("was sent"));
    // A match uses up its request: login counts as not sent afterwards, while the older issue_uuid
    // can still be found.
    play("expect sent login crop~1,2\n expect not sent login\n expect sent issue_uuid");
}

// A reader that keeps what it could read tells no one but the log, so the run must.
TEST_F(Script, AReplyThatDoesNotReadFailsTheRunUnlessSpoiltOrExpected) {
    // The reading needs a name: a temporary would be destroyed before the warning, which could
    // then no longer be put down to this api.
    const auto misread = [](const char* api) {
        const ReadingReply reading(api);
        warnUnread("item 1 of a room does not read");
    };
    misread("user.get_contact");
    EXPECT_THAT(failureOf("wait frames 1"), HasSubstr("a reply of user.get_contact does not read: item 1 of a room"));

    // Expected once: the second is a failure again.
    play("expect unread user.get_contact");
    misread("user.get_contact");
    play("wait frames 1");
    misread("user.get_contact");
    EXPECT_THAT(failureOf("wait frames 1"), HasSubstr("does not read"));

    // Spoilt on purpose: that command's replies may not read, and only that command's.
    play(R"(server patch board.topic_list {"owner":{"interior":[]}} always)");
    misread("board.topic_list");
    misread("board.topic_list");
    play("wait frames 1");
    misread("user.get_contact");
    EXPECT_THAT(failureOf("wait frames 1"), HasSubstr("user.get_contact"));

    play("expect unread user.get_contact");
    // An expectation that nothing used up is itself a failure, so a leftover line in a script does
    // not go unnoticed.
    EXPECT_THAT([&] { session().checkExpectedUnread(); },
                testing::ThrowsMessage<drive::Failure>(HasSubstr("user.get_contact read after all")));
}

TEST_F(Script, TypingReplacesTheKeyboardsText) {
    const auto entry = platform::keyboard().open("舊的");
    // The rest of the line is the text, with its space, and it takes the place of 舊的 instead of
    // following it.
    play("type 新的 名字");
    EXPECT_EQ(entry->text, "新的 名字");
}

TEST_F(Script, ARestartKeepsTheFilesAndTheCalendar) {
    const Clock::Time start = deviceClock().now();
    play("clock +3600\n player farmer\n restart\n expect no node Shop");
    // The difference is exactly 3600 seconds, so neither the frames played nor the restart may
    // move the device's clock.
    EXPECT_EQ(deviceClock().now() - start, std::chrono::hours(1));
    EXPECT_TRUE(std::filesystem::exists(folders().data() / "uuid"));
}

} // namespace
} // namespace grelo
