#include <gtest/gtest.h>

#include <sstream>

#include "app/root_wiring.h"
#include "drive/script.h"
#include "drive/session.h"
#include "engine/io/files.h"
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

} // namespace
} // namespace grelo
