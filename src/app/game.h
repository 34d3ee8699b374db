#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/math.h"
#include "engine/scene/clock.h"

namespace grelo {

namespace server {
class LocalServer;
}

struct GameOptions {
    /// Override the settings file. Without any server address the local one is started.
    std::string server;
    std::string contentServer;
    /// Empty means the user's XDG folders.
    std::filesystem::path dataDir;
    /// Of the window, or of screenshots, in pixels.
    Vec2 size{1136, 640};

    /// Makes a run without window, sound or desktop that can be hurried and repeated: its clocks start here and move
    /// with the frames, and its dice always fall alike.
    std::optional<Clock::Time> headlessFrom;
    /// Whether the local server saves its world in the data folder.
    bool keepServerData = true;
    /// The zone the local server's new world counts its days in; the machine's when empty.
    std::string timeZone;
    /// Builds the root and loads the first scene. Without it the world has its services and nothing else.
    std::function<void()> start;
};

/// One run of the game: the world, its services, the platform and, unless there is another, the local server.
/// Whatever keeps it from starting is thrown as an exception whose message is a sentence for the player.
class Game {
public:
    explicit Game(GameOptions options);
    ~Game();

    /// Tears the world down, as quitting does, and builds it anew. The local server runs on.
    void restart();
    /// Sends the game to the background, or brings it back.
    void setPaused(bool paused);

    /// Null when the game plays against another server.
    server::LocalServer* localServer() const { return localServer_.get(); }

private:
    void open();
    void provideClockAndDice();
    void provideContent();
    void provideSettings();
    void startLocalServer();

    GameOptions options_;
    /// The folder above the program's own, where the build puts the content and the settings.
    std::filesystem::path home_;
    std::unique_ptr<server::LocalServer> localServer_;
    std::unique_ptr<World> world_;
};

} // namespace grelo
