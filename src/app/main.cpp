/*
 * Opens the window, runs the game in it and turns a std::exception, from a bad option to a failed
 * start, into one line on stderr and a failing exit status.
 */
#include <fmt/format.h>

#include <cstdlib>
#include <exception>

#include "app/command_line.h"
#include "app/root_wiring.h"
#include "engine/host/window.h"

namespace {

void play(grelo::CommandLine line) {
    // The window comes first and goes last: the world draws with its OpenGL context.
    grelo::GameWindow window("Grelo", line.game.size, line.fullscreen);
    // The game is measured by the pixels the window really has.
    line.game.size = window.pixelSize();
    line.game.start = grelo::startGame;
    grelo::Game game(line.game);
    window.run([&game](bool paused) { game.setPaused(paused); });
}

} // namespace

int main(int argc, char** argv) {
    try {
        if (const auto line = grelo::CommandLine::parse(grelo::CommandLine::Program::Game, argc, argv)) play(*line);
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        fmt::print(stderr, "grelo: {}\n", error.what());
        return EXIT_FAILURE;
    }
}
