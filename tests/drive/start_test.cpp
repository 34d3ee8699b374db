/*
 * Checks what the game accepts at its start: the words of the command line, the time zone and the
 * server addresses. The first test only parses; the others launch a game and read the addresses
 * from its settings, or see that a refused launch leaves no world.
 */
#include <gmock/gmock.h>

#include "app/command_line.h"
#include "engine/base/fault.h"
#include "game/core/app_settings.h"
#include "support/game_test.h"

namespace grelo {
namespace {

// The program's name goes in front because an argument list begins with it. The list is taken by
// value so that it can grow here.
std::optional<CommandLine> parse(std::vector<const char*> words) {
    words.insert(words.begin(), "grelo");
    return CommandLine::parse(CommandLine::Program::Game, static_cast<int>(words.size()), words.data());
}

TEST(CommandLine, RefusesWhatItCannotUse) {
    EXPECT_EQ(parse({"--size", "1024x768"})->game.size, Vec2(1024, 768));
    // In turn: no height, zero sides, a width of 9999, letters for numbers, and a third number.
    for (const char* size : {"1024", "0x0", "9999x640", "axb", "800x600x2"}) {
        EXPECT_THROW(parse({"--size", size}), Fault) << size;
    }
    EXPECT_THROW(parse({"--out", "shots"}), Fault);
}

using Starting = GameTest;

TEST_F(Starting, TheLocalServerCountsDaysInTheZoneTheGameIsGiven) {
    EXPECT_EQ(parse({"--time-zone", "Asia/Taipei"})->game.timeZone, "Asia/Taipei");
    // This launch fails with a std::runtime_error that names the zone, not with the Fault of a bad
    // address.
    EXPECT_THAT([&] { launch({.timeZone = "Nowhere/Else"}); },
                testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("No time zone is called Nowhere/Else")));
    EXPECT_FALSE(hasWorld());
}

TEST_F(Starting, OnlyALoopbackServerGetsSecretsInTheClear) {
    launchEmpty();
    // Passing true asks for the address that secrets go to. The loopback server keeps plain http
    // there, while farm.example below changes to https; passing false leaves its http as given.
    EXPECT_THAT(appSettings().serverRoot(true), testing::StartsWith("http://127.0.0.1:"));
    EXPECT_EQ(appSettings().faqPage, appSettings().serverRoot() + "html/faq.html");

    launch({.server = "http://farm.example", .contentServer = "https://files.example:8443"});
    EXPECT_EQ(appSettings().serverRoot(false), "http://farm.example/vexo/");
    EXPECT_EQ(appSettings().serverRoot(true), "https://farm.example/vexo/");
    // Resources follow the content server and keep its scheme and port.
    EXPECT_EQ(appSettings().resourceRoot(false), "https://files.example:8443/vexo/resource/");
}

TEST_F(Starting, ABadAddressLeavesNoWorldBehind) {
    EXPECT_THROW(launch({.server = "file:///etc"}), Fault);
    EXPECT_FALSE(hasWorld());
}

} // namespace
} // namespace grelo
