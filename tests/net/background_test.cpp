/*
 * Checks what the game does around a pause and how it polls the server for its time windows. Tests
 * log in to a local server as a prepared player, change the server's state by script, and let a
 * reply carry that state and the time to the client. The clock is moved by script as well, so half
 * an hour passes at once. Requests are judged by the record of what was sent, which is emptied
 * between stages so that earlier ones do not count.
 */
#include <algorithm>
#include <random>

#include "game/core/blink.h"
#include "game/core/dates.h"
#include "game/core/server_clock.h"
#include "game/net/command.h"
#include "game/net/return_time_manager.h"
#include "localserver/test_control.h"
#include "platform/recording.h"
#include "support/root_test.h"

namespace grelo {
namespace {

class Background : public RootTest {
protected:
    void SetUp() override {
        RootTest::SetUp();
        game().m_tutorialFlag = true; // no master data is loaded, so its version must not be checked
        command("login", {{"uuid", session().server().preparePlayer("farmer")}}).send();
        play("wait idle");
    }

    /// Any reply brings the player's status and the server's time.
    void hearFromServer() {
        // "server set" changes only the server's side, so a reply is needed before the client
        // knows of it. Forgetting what was sent keeps this request and those before it out of
        // later checks.
        command("user.get_common_data").send();
        play("wait idle \n forget sent");
    }
};

class Lifecycle : public Background {
    void SetUp() override {
        Background::SetUp();
        play("server set ap 10");
        hearFromServer();
    }
};

TEST_F(Lifecycle, AnnouncesFullApAndReportsTheReturn) {
    play("pause");
    // The delay is the time to fill the missing points: an interval of 180 and a maximum of 50
    // would give 180 x 40 = 7200 seconds.
    EXPECT_EQ(platform::recording().notifications.at(10000).delay.count(), user().apInterval * (user().apMax - 10));

    // The mask is raised before the return is reported and must outlast the reply, while the masks
    // of the request itself must be gone.
    appManager().loadMaskActive(true);
    play("resume \n wait sent user.return \n wait frames 2");
    EXPECT_TRUE(platform::recording().notifications.empty());
    EXPECT_TRUE(appManager().isActiveLoadMask());
    EXPECT_FALSE(appManager().isActiveLoadAndServerObj());
    EXPECT_FALSE(appManager().isActiveParallelRequestMask());
}

TEST_F(Lifecycle, IsSilentWithFullApWithoutConsentAndOnTheTitle) {
    // Ends with the game resumed and idle, so it can be run again for the next case.
    const auto expectSilence = [this] {
        play("pause");
        EXPECT_TRUE(platform::recording().notifications.empty());
        play("resume \n wait idle \n expect not sent user.return");
    };
    user().ap = user().apMax;
    expectSilence();
    // Each case first puts back what silenced the one before, so that only one cause is left to
    // explain the silence.
    user().ap = 10;
    game().m_localNotice.recoveryMax = false;
    expectSilence();
    game().m_localNotice.recoveryMax = true;
    enter("Title");
    expectSilence();
}

TEST_F(Lifecycle, EndsTheSessionAfterHalfAnHourWhateverTheServersZone) {
    // With this notice off a resume sends no user.return, whose reply would replace the odd server
    // time set next.
    game().m_localNotice.recoveryMax = false;
    serverClock().setServerRequestDttm("2001-01-01 00:00:00");
    play("pause \n clock +1790 \n resume \n wait idle \n expect scene myHome");

    enter("Photo");
    // The time away adds up: 1790 + 10 = 1800 seconds, the full half hour. On Photo that does not
    // end the session; back on myHome the next resume does, though the clock has not moved again.
    play("pause \n clock +10 \n resume \n wait idle \n expect scene Photo");
    enter("myHome");
    play("pause \n resume \n expect scene Title \n expect text AppManager#1535");
}

TEST_F(Lifecycle, ARefusedReturnLeadsToTheTitle) {
    play("server refuse user.return 1 \n pause \n resume");
    play("expect text AppManager#1431 \n tap ErrorWnd/btn \n expect scene Title");
}

/// The global menu, as far as the time windows know it.
class Menu final : public Component {
public:
    Menu() {
        appManager().returnTimeManager->setShortMenu({
            .returnTimeBtn = addButton("returnTimeBtn"),
            .harvestAmountUpTimeBtn = addButton("harvestBtn"),
            .showNotice = bind([this](const NoticeInfo& info) { notice = info.title; }),
        });
    }

    std::string notice;

private:
    // The polling is driven from here, so it begins once a menu is in the scene.
    void onStep() override { appManager().returnTimeManager->check(); }

    Node& addButton(const char* name) {
        Node& button = node().spawn<Blink>(name).node();
        // Buttons start hidden, so finding one later shows that the manager switched it on.
        button.setActive(false);
        return button;
    }
};

class TimeWindows : public Background {
protected:
    /// The journey starts at noon.
    void SetUp() override {
        Background::SetUp();
        // 1740 seconds are 29 minutes, which leaves about one minute to the half hour. The menu is
        // spawned last so that its first poll already sees the new time.
        play("clock +1740");
        hearFromServer();
        menu = world().scene().spawn<Menu>("menu");
    }

    Handle<Menu> menu;
};

TEST_F(TimeWindows, ArePolledAtOnceAndThenOnTheHalfHour) {
    play("server set event comeback_time 2 30 5 \n server set event harvest_time 100");
    play("wait sent return_time.get_info \n wait sent farm.get_info \n wait idle");
    play("expect node returnTimeBtn \n expect no node harvestBtn");
    EXPECT_TRUE(world().find("returnTimeBtn")->get<Blink>()->alphaUpdate);
    // The harvest window is known to be active although its button is not shown.
    EXPECT_TRUE(appManager().returnTimeManager->btnHarvestAmountUpTimeActive);
    EXPECT_EQ(game().m_harvestAmountUpTimeInfo.effect, 100);

    play("wait seconds 55 \n expect not sent return_time.get_info");
    // The second poll comes on the half hour and finds the window over, which clears the info to
    // an id of -1.
    play("wait sent return_time.get_info \n wait idle \n expect no node returnTimeBtn");
    EXPECT_EQ(serverClock().m_localDttm().minute(), 30);
    EXPECT_EQ(game().m_returnTimeInfo.id, -1);
}

/// The count of the server's time runs on by the frames from the last reply. Replies from a clock behind it, by a few
/// seconds or standing still, take it back across the half hour again and again: each half hour that it has reached
/// is polled once all the same, and none is left out.
TEST_F(TimeWindows, EachHalfHourIsPolledOnceWhateverTheRepliesTimesSay) {
    play("wait sent return_time.get_info \n wait idle");
    // Numbers the half hours by whole division: within a day 12:29 is 749 / 30 = 24 and 12:30 is
    // 750 / 30 = 25.
    const auto halfHourOf = [](DateTime time) { return (time - DateTime()).totalMinutes() / 30; };
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u}) {
        SCOPED_TRACE(seed);
        std::mt19937 dice(seed);
        const auto below = [&dice](int bound) { return std::uniform_int_distribution(0, bound - 1)(dice); };
        const bool standsStill = seed % 2 == 0;
        // To a few seconds before the next half hour, where a reply puts the count.
        const int lead = standsStill ? 1 + below(3) : 5 + below(30);
        const DateParts now = DateTime::now().parts();
        // At 12:10:40, 640 seconds of the half hour are gone; with a lead of 5 the clock moves on
        // by 1800 - 640 - 5 = 1155.
        play(fmt::format("clock +{}", 1800 - (now.minute % 30 * 60 + now.second) - lead));
        hearFromServer();
        const DateTime held = serverClock().replyTime();
        // Running 20 seconds past the mark leaves room for late or backward counts, yet is far too
        // short to reach a second one.
        const DateTime end = held.addSeconds(lead + 20);
        const std::int64_t first = halfHourOf(serverClock().m_localDttm());
        std::int64_t reached = first;
        while (DateTime::now() < end) {
            if (below(3) == 0) {
                const DateTime said = standsStill ? held : DateTime::now().addSeconds(-below(6));
                // Sets the time as a reply would but sends nothing, so the record of requests
                // holds only real ones.
                serverClock().setServerRequestDttm(CommonFunc::changeDateTime(said));
            }
            step(1 + below(90));
            // The count may fall back over the mark, so the furthest half hour is kept, not the
            // latest.
            reached = std::max(reached, halfHourOf(serverClock().m_localDttm()));
        }
        play("wait idle");
        const auto polls = std::ranges::count_if(session().sent(), [](const HttpFields& form) {
            return std::ranges::find(form, HttpFields::value_type{"api", "return_time.get_info"}) != form.end();
        });
        // Makes sure that the run did cross one mark; otherwise no polls and no half hours would
        // agree and prove nothing.
        EXPECT_EQ(reached - first, 1);
        EXPECT_EQ(polls, reached - first);
        session().sent().clear();
    }
}

TEST_F(TimeWindows, AreNotPolledUnderAnErrorNorRightAfterIt) {
    play("server refuse return_time.get_info 1 \n server refuse farm.get_info 1");
    play("wait sent farm.get_info \n expect text ReturnTimeManager#HarvestAmountUPTimeError \n forget sent");
    // The 90 seconds carry the time over the half hour with the error still open, and the 50 after
    // the tap must stay quiet too. The wait that follows shows that polling is only put off.
    play("wait seconds 90 \n tap ErrorWnd/btn \n wait seconds 50 \n expect not sent farm.get_info");
    play("wait sent farm.get_info");
}

TEST_F(TimeWindows, FetchTheirNotice) {
    // The button shows that the window's info has arrived; the notice is then requested with the
    // event's last number, 5, as its id.
    play("server set event comeback_time 2 600 5 \n wait node returnTimeBtn \n wait idle");
    session().server().inject("notice.text", {.patch = R"({"notice":{"id":5,"title":"Welcome"}})"});
    appManager().returnTimeManager->requestNoticeInfo();
    play("wait sent notice.text id=5 \n wait idle");
    EXPECT_EQ(menu->notice, "Welcome");

    play("server refuse notice.text 1");
    appManager().returnTimeManager->requestNoticeInfo();
    play("expect text ReturnTimeManager#231");
}

} // namespace
} // namespace grelo
