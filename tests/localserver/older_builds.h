#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "support/folders.h"

// The real builds of the older releases (tools/older-worlds/build-releases.sh, with the world driver in them), which
// a test has run a world between spells of this server.
namespace grelo::server {

/// The releases that players ran, oldest first, as tools/older-worlds/releases names them.
inline std::vector<std::string> olderReleases() {
    std::vector<std::string> releases;
    std::ifstream in(projectFolder() / "tools/older-worlds/releases");
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && !line.starts_with('#')) releases.push_back(line);
    return releases;
}

/// The test program that build-releases.sh built of `release`, or empty.
inline std::filesystem::path olderBuild(const std::string& release) {
    std::filesystem::path cache;
    if (const char* named = std::getenv("GRELO_OLDER_RELEASES"); named && *named) {
        cache = named;
    } else if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) {
        cache = std::filesystem::path(xdg) / "grelo-older-releases";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        cache = std::filesystem::path(home) / ".cache" / "grelo-older-releases";
    }
    const std::filesystem::path program = cache / release / "build" / "dev" / "bin" / "test_localserver";
    return std::filesystem::exists(program) ? program : std::filesystem::path();
}

/// Plays `history` (the world driver's verbs, in tools/older-worlds/world_driver.cpp) with `release`'s build on the
/// world in `folder`, in the zone `zone` (the process's where empty); false with the driver's log where it failed.
/// `leg` names the history's file beside the world.
inline testing::AssertionResult playOlder(const std::string& release, const std::filesystem::path& folder,
                                          const std::string& history, const std::string& zone, int leg) {
    const std::filesystem::path program = olderBuild(release);
    if (program.empty()) return testing::AssertionFailure() << release << " is not built";
    const std::filesystem::path file = folder / fmt::format("history.{}", leg), log = folder / "driver.log";
    std::ofstream(file) << history;
    const std::string zones = zone.empty() ? std::string() : fmt::format("TZ={} GRELO_TIME_ZONE={} ", zone, zone);
    const std::string command = fmt::format(
        "env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX -u GTEST_OUTPUT -u GTEST_FILTER "
        "{}GRELO_HISTORY='{}' GRELO_WORLD='{}' GRELO_RELEASE={} '{}' "
        "--gtest_filter=OlderWorldDriver.PlaysAHistory >'{}' 2>&1",
        zones, file.string(), folder.string(), release, program.string(), log.string());
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    // A sharded run's environment would have the driver skip its history.
    if (status != 0 || text.str().find("[       OK ] OlderWorldDriver.PlaysAHistory") == std::string::npos)
        return testing::AssertionFailure() << release << " failed:\n" << text.str();
    return testing::AssertionSuccess();
}

} // namespace grelo::server
