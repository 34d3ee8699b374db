#pragma once

#include <filesystem>
#include <optional>

#include "app/game.h"

namespace grelo {

/// What `grelo` and `grelo-drive` are asked for.
struct CommandLine {
    enum class Program { Game, Driver };

    /// A bad option is a Fault. Nothing is left to do when the result is empty: help or version has been printed.
    static std::optional<CommandLine> parse(Program program, int argc, const char* const* argv);

    GameOptions game;
    bool fullscreen = false;

    // The driver's
    std::filesystem::path outDir = ".";
    std::filesystem::path script;
};

} // namespace grelo
