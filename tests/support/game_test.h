#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "app/root_wiring.h"
#include "drive/script.h"
#include "drive/session.h"
#include "support/folders.h"

namespace grelo {

/// A test with the real services, content and local server, headless, in a temporary data folder.
class GameTest : public testing::Test {
protected:
    /// The whole game, about to show its splash screen.
    void launch() { launch({.start = startGame}); }
    /// An empty world with the services only: the test builds what it needs.
    void launchEmpty() { launch(GameOptions{}); }
    void launch(GameOptions options) { session_.emplace(std::move(options)); }

    /// Plays lines of docs/journeys.md; one that fails ends the test. Includes are from tests/journeys, and
    /// screenshots go to shots/ in the build folder.
    void play(const std::string& lines) {
        std::istringstream script(lines);
        drive::ScriptPlayer(session(), shotsFolder()).play(script, "script", journeysFolder());
    }

    drive::Session& session() { return session_.value(); }

private:
    std::optional<drive::Session> session_;
};

} // namespace grelo
