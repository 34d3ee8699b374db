/*
 * Runs the game frame by frame and settles what each frame began before the next: faults are
 * checked, replies and the worker are waited for, and the local server's clock is set to the
 * device's. Waiting for something in the game is limited in game time, waiting for replies in real
 * time. Replies that did not read are sorted into spoilt, expected and failed ones.
 */
#include "drive/session.h"

#include <ctime>
#include <thread>

#include "drive/failure.h"
#include "engine/base/fault.h"
#include "engine/gfx/renderer.h"
#include "engine/io/fields.h"
#include "engine/io/folders.h"
#include "engine/io/image.h"
#include "engine/io/strings.h"
#include "engine/net/http_client.h"
#include "engine/scene/worker.h"
#include "game/data/reading.h"
#include "localserver/local_server.h"
#include "localserver/test_control.h"

namespace grelo::drive {
namespace {

using namespace std::chrono_literals;

/// In real time.
constexpr auto longestRequest = 120s;

/// Wednesday 14 May 2025, at noon in the local zone.
Clock::Time usualStart() {
    std::tm noon{.tm_hour = 12, .tm_mday = 14, .tm_mon = 4, .tm_year = 2025 - 1900, .tm_isdst = -1};
    return Clock::Time(std::chrono::seconds(std::mktime(&noon)));
}

} // namespace

// The options are prepared before the game exists, yet this fills scratch_, and the observer
// writes to sent_. Both must therefore stay declared before game_, which also lets them outlive
// it.
Session::Session(GameOptions options) : game_(prepare(std::move(options))) {
    // What an earlier test of the same program read is not this run's.
    takeUnreadReplies();
}

GameOptions Session::prepare(GameOptions options) {
    // Time must not run backwards for a saved world or another server.
    const bool fresh = options.dataDir.empty();
    // The fixed day needs both a temporary folder and no other server; otherwise the real time is
    // used.
    options.headlessFrom = fresh && options.server.empty() ? usualStart() : SystemClock().now();
    options.keepServerData = !fresh;
    if (fresh) options.dataDir = scratch_.emplace().path();

    // Wraps the caller's own start, so that the observer is in place before that start can send
    // anything.
    options.start = [this, start = std::move(options.start)] {
        http().observe([this](const HttpCall& call) {
            if (call.form) sent_.push_back(*call.form);
        });
        if (start) start();
    };
    return options;
}

void Session::step(int frames) {
    if (paused_ && frames > 0) fail("the game is paused");
    for (int i = 0; i < frames; ++i) {
        // Taken before the frame, so the frame's own work counts towards the pace; with a pace of
        // 0 there is no sleep.
        const auto end = std::chrono::steady_clock::now() + pace;
        runFrame ? runFrame() : world().runFrame();
        checkFaults();
        awaitReplies();
        // What the worker is given in one frame is handed over in the next, so that a run repeats exactly.
        if (Worker* work = world().findService<Worker>()) work->wait();
        syncServerClock();
        std::this_thread::sleep_until(end);
    }
}

void Session::waitFor(const std::function<std::string()>& obstacle, float seconds) {
    const double limit = world().time() + seconds;
    // Looks before the first step, so no frame runs when nothing is in the way.
    for (std::string reason = obstacle(); !reason.empty(); reason = obstacle()) {
        if (world().time() >= limit) fail("{} (after {} s, in the scene \"{}\")", reason, seconds, world().sceneName());
        step();
    }
}

void Session::syncServerClock() {
    if (!game_.localServer()) return;
    server().setTime(std::chrono::floor<std::chrono::seconds>(deviceClock().now()).time_since_epoch().count());
}

void Session::awaitReplies() {
    const auto limit = std::chrono::steady_clock::now() + longestRequest;
    while (http().inFlight() > 0) {
        http().wait(1ms);
        // Requests that the local server is stalling would keep this loop going until the limit,
        // so it returns once only those are left.
        if (game_.localServer() && http().inFlight() <= server().stalledRequests()) return;
        if (std::chrono::steady_clock::now() > limit) fail("a request got no answer in {} s", longestRequest.count());
    }
}

void Session::checkFaults() {
    const std::vector<std::string> faults = takeFaults();
    if (!faults.empty()) fail("the game logged a fault: {}", join(faults, "; "));
}

void Session::excuseUnread(const std::string& api) {
    spoilt_.insert(api);
}

void Session::expectUnread(const std::string& api) {
    expectedUnread_.insert(api);
}

void Session::checkUnread() {
    for (const UnreadReply& reply : takeUnreadReplies()) {
        // Comes first, so that a spoilt reply does not use up an expectation for the same command.
        if (spoilt_.contains("*") || spoilt_.contains(reply.api)) continue;
        if (const auto expected = expectedUnread_.find(reply.api); expected != expectedUnread_.end()) {
            // Erases a single entry, not all of that name: two expectations need two replies.
            expectedUnread_.erase(expected);
            continue;
        }
        fail("a reply of {} does not read: {}", reply.api.empty() ? "the server" : reply.api, reply.message);
    }
}

void Session::checkExpectedUnread() {
    // The newest replies may be the expected ones, so they are sorted before the remaining
    // expectations count as missed.
    checkUnread();
    if (!expectedUnread_.empty()) fail("a reply of {} read after all", *expectedUnread_.begin());
}

void Session::restart() {
    // Without this, step would refuse to run the restarted game.
    paused_ = false;
    game_.restart();
}

void Session::becomePlayer(const std::string& preset) {
    writeFile(folders().data() / "uuid", toXml(server().preparePlayer(preset)), Flush::Later);
    restart();
}

void Session::changeDevice() {
    if (!scratch_) fail("this would empty a data folder that is not the driver's own");
    // Empties the folder but leaves the folder itself in place.
    for (const auto& entry : std::filesystem::directory_iterator(folders().data())) remove_all(entry.path());
    restart();
}

void Session::setPaused(bool paused) {
    paused_ = paused;
    game_.setPaused(paused);
    // No frame can run during a pause, so replies still under way are awaited here instead of in
    // step.
    awaitReplies();
}

void Session::advanceClock(std::chrono::seconds amount) {
    // Throws std::bad_cast when the device's clock is not a stepped one. The server follows at
    // once instead of after the next frame.
    dynamic_cast<SteppedClock&>(deviceClock()).advance(amount);
    syncServerClock();
}

server::TestControl& Session::server() {
    if (!game_.localServer()) fail("this needs the local server");
    return game_.localServer()->control();
}

void Session::saveScreenshot(const std::filesystem::path& file) {
    writeFile(file, encodePng(renderer().screenshot(), PngAlpha::Drop), Flush::Later);
}

} // namespace grelo::drive
