#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "app/root_wiring.h"
#include "drive/script.h"
#include "drive/session.h"
#include "engine/io/files.h"
#include "localserver/flood.h"
#include "localserver/local_server.h"
#include "support/folders.h"

namespace grelo {
namespace {

/// The games of one machine share its address, and with it the server's bound of devices without a player.
class BusyServer : public testing::Test {
protected:
    static server::ServerOptions oneNewcomerAtATime() {
        server::ServerOptions options{.contentDir = bakedContentFolder()};
        options.devicesPerAddress = 1;
        return options;
    }

    void play(const TemporaryFolder& device, const std::string& lines) {
        drive::Session session({.server = server.url(), .dataDir = device.path(), .start = startGame});
        std::istringstream script(lines);
        drive::ScriptPlayer(session, shotsFolder()).play(script, "busy-server", journeysFolder());
    }

    server::LocalServer server{oneNewcomerAtATime()};
    TemporaryFolder first, second;
};

TEST_F(BusyServer, ANewDevicePastTheBoundIsToldToTryLaterAndStartsOnceAPlaceIsFree) {
    play(first, "include common/newcomer.steps\n");
    // Told to try again later, back at a title that works, with no device id kept.
    play(second,
         "tap logoMask\ntap startRange\nwait text TitleBase#1504\nwait idle\nshot busy-server\ntap ErrorWnd/btn\n"
         "wait scene Title\nwait tappable startRange\nexpect no file uuid\n");
    // The first registers, which frees its place.
    play(first,
         "include common/newcomer.steps\ntap consentBtn\ntap nextBtn\ntap nameBG\ntype 阿穗\ntap nextBtn\n"
         "tap wmnBtn\ntap yearBG\ntype 1998\ntap monthBG\ntype 3\ntap dayBG\ntype 21\ntap nextBtn\n"
         "tap UserEntryConfirm/yesBtn\nwait sent register\nfind farm\n");
    play(second, "include common/newcomer.steps\nexpect file uuid\n");
}

/// A flood of one other program on the machine, and the door it floods: 0 files for the process's.
struct Flooded {
    const char* name;
    std::vector<server::flood::Part> parts;
    std::size_t connections = 0;
    std::size_t files = 0;
};

// The game registers a newcomer and reaches its farm beside each flood that once refused a newcomer, cut a download
// or held a player, past the door's files too, where it waits for room rather than being told to come back.
TEST(FloodedServer, TheGamesNewcomerReachesItsFarmBesideEachFlood) {
    using server::flood::Kind;
    const std::vector<Flooded> floods = {
        {"silent connections at once", {{Kind::Silent, 2400}}},
        {"silent connections past the files", {{Kind::Silent, 800 + 256}}, 0, 800},
        {"whole commands whose clients go", {{Kind::Gone, 1040}}},
        {"whole commands whose clients go, past the files", {{Kind::Gone, 600}}, 0, 500},
        {"senders in pieces and slow readers", {{Kind::InPieces, 520}, {Kind::SlowReader, 3}}, 512},
        {"two writes beside silent connections", {{Kind::TwoWrites, 40}, {Kind::Silent, 2800}}},
        {"pipelined commands", {{Kind::Pipelined, 300}}},
        {"pipelined commands by thousands", {{Kind::Pipelined, 5000}}},
    };
    std::uint32_t seed = 1;
    for (const Flooded& flooded : floods) {
        SCOPED_TRACE(flooded.name);
        server::ServerOptions options{.contentDir = bakedContentFolder()};
        options.connections = flooded.connections;
        options.files = flooded.files;
        server::LocalServer server(options);
        server::flood::Program flood(server.port(), flooded.parts, seed++, "/vexo/resource/AVATAR/hair.zip");
        TemporaryFolder device;
        drive::Session session({.server = server.url(), .dataDir = device.path(), .start = startGame});
        std::istringstream script(
            "include common/newcomer.steps\ntap consentBtn\ntap nextBtn\ntap nameBG\ntype 阿穗\ntap nextBtn\n"
            "tap wmnBtn\ntap yearBG\ntype 1998\ntap monthBG\ntype 3\ntap dayBG\ntype 21\ntap nextBtn\n"
            "tap UserEntryConfirm/yesBtn\nwait sent register\nfind farm\n");
        const auto start = std::chrono::steady_clock::now();
        drive::ScriptPlayer(session, shotsFolder()).play(script, "flooded-server", journeysFolder());
        if (std::getenv("GRELO_COSTS") != nullptr) {
            std::printf("%s: the farm after %.2f s\n", flooded.name,
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        flood.stop();
    }
}

} // namespace
} // namespace grelo
