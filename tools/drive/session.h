#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/game.h"
#include "engine/io/files.h"
#include "engine/net/url.h"

namespace grelo::server {
class TestControl;
}

namespace grelo::drive {

/// The real game, headless and stepped by hand. Game time stands still while a request is under way, so every reply
/// arrives in the frame after its request, however busy the machine is. A logged fault is thrown as a `Failure`.
class Session {
public:
    /// Without a data folder it takes a temporary one, and always starts on the same day.
    explicit Session(GameOptions options);

    void step(int frames = 1);
    /// Steps until `obstacle` gives an empty text, and fails with its last one after that much game time.
    void waitFor(const std::function<std::string()>& obstacle, float seconds);

    void restart();
    /// Restarts as one of the local server's prepared players.
    void becomePlayer(const std::string& preset);
    /// Restarts with an empty data folder and the same server.
    void changeDevice();
    void setPaused(bool paused);
    /// Moves the calendar of the device and of the local server.
    void advanceClock(std::chrono::seconds amount);

    server::TestControl& server();
    /// The forms of the commands sent, oldest first, less those that have been taken out.
    std::vector<HttpFields>& sent() { return sent_; }
    /// The counts of the sound effects asked for when `forget heard` last ran.
    std::map<std::string, int, std::less<>>& heardBefore() { return heardBefore_; }

    void saveScreenshot(const std::filesystem::path& file);
    void checkFaults();

    /// The replies of this command, or of every command for "*", may not read from now on: they are spoilt on purpose.
    void excuseUnread(const std::string& api);
    /// The next reply of this command that does not read is no failure; one that never comes is.
    void expectUnread(const std::string& api);
    /// Fails on a reply that did not read and was neither spoilt on purpose nor expected.
    void checkUnread();
    /// Fails on an expected reply that did not come.
    void checkExpectedUnread();

    /// Runs each frame in place of `World::runFrame`, for a benchmark that draws or times it.
    std::function<void()> runFrame;
    /// The least real time that a frame takes, so that something outside can strike between any two frames.
    std::chrono::milliseconds pace{0};

private:
    GameOptions prepare(GameOptions options);
    void syncServerClock();
    void awaitReplies();

    std::optional<TemporaryFolder> scratch_;
    std::vector<HttpFields> sent_;
    std::map<std::string, int, std::less<>> heardBefore_;
    std::set<std::string> spoilt_;
    std::multiset<std::string> expectedUnread_;
    bool paused_ = false;
    Game game_;
};

} // namespace grelo::drive
