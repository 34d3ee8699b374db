/*
 * Reads a script line by line, splits each line into words and runs the command they begin with.
 * Includes and shots are handled by the player itself, the rest by three tables of commands. Each
 * level of include adds its own file and line to an error, so the message shows the whole chain.
 */
#include "drive/script.h"

#include <fstream>

#include "drive/commands.h"
#include "engine/io/strings.h"

namespace grelo::drive {
namespace {

constexpr int deepestInclude = 16;

const Command& takeCommand(Words& words) {
    for (const auto commands : {gestureCommands(), checkCommands(), worldCommands()}) {
        for (const Command& command : commands) {
            // The first phrase that fits wins and its words are used up, so a longer phrase must
            // come before a shorter one that it starts with.
            if (words.accept(command.phrase)) return command;
        }
    }
    fail("there is no such command");
}

} // namespace

void ScriptPlayer::playFile(const std::filesystem::path& file) {
    std::ifstream script(file);
    if (!script || std::filesystem::is_directory(file)) fail("{} cannot be read", file.string());
    if (depth_ == deepestInclude) fail("the includes go round in a circle");
    ++depth_;
    play(script, file.string(), file.parent_path());
    --depth_;
}

void ScriptPlayer::play(std::istream& script, const std::string& name, const std::filesystem::path& folder) {
    int number = 0;
    for (std::string line; std::getline(script, line);) {
        ++number;
        try {
            Words words(line);
            if (!words.empty()) playLine(words, folder);
        } catch (const std::exception& error) {
            fail("{}:{}: {}\n    {}", name, number, trim(line), error.what());
        }
    }
}

void ScriptPlayer::playLine(Words& words, const std::filesystem::path& folder) {
    if (words.accept("include")) {
        playFile(folder / words.word());
    } else if (words.accept("shot")) {
        session_.saveScreenshot(outDir_ / (words.word() + ".png"));
    } else {
        takeCommand(words).run(session_, words);
    }
    // Only the command knows how many words it takes, so surplus words are found after it has
    // already run.
    words.expectEnd();
    session_.checkFaults();
    session_.checkUnread();
}

} // namespace grelo::drive
