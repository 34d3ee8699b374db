/*
 * Plays one script, from standard input when no file is given, and turns the outcome into the exit
 * status. A failure is printed and the screen at that moment saved as a picture; exceptions of
 * other kinds pass on to main. The session has already been torn down when main asks for faults,
 * so those of its tear-down also make the run fail.
 */
#include <cstdlib>
#include <iostream>

#include "app/command_line.h"
#include "app/root_wiring.h"
#include "drive/failure.h"
#include "drive/script.h"
#include "drive/session.h"
#include "engine/base/fault.h"

namespace grelo::drive {
namespace {

bool play(CommandLine line) {
    line.game.start = startGame;
    // Stands outside the try block so that the handler can still photograph the screen.
    Session session(line.game);
    ScriptPlayer player(session, line.outDir);
    try {
        if (line.script.empty()) {
            player.play(std::cin, "input", ".");
        } else {
            player.playFile(line.script);
        }
        session.checkExpectedUnread();
        return true;
    } catch (const Failure& failure) {
        std::fflush(stdout);
        fmt::print(stderr, "{}\n", failure.what());
        const std::filesystem::path picture = line.outDir / "failure.png";
        session.saveScreenshot(picture);
        fmt::print(stderr, "    see {}\n", picture.string());
        return false;
    }
}

} // namespace
} // namespace grelo::drive

int main(int argc, char** argv) {
    using namespace grelo;
    try {
        const auto line = CommandLine::parse(CommandLine::Program::Driver, argc, argv);
        const bool played = !line || drive::play(*line);
        // The tear-down may log faults of its own.
        return played && takeFaults().empty() ? EXIT_SUCCESS : EXIT_FAILURE;
    } catch (const std::exception& error) {
        fmt::print(stderr, "grelo-drive: {}\n", error.what());
        return EXIT_FAILURE;
    }
}
