#include <fmt/format.h>
#include <gmock/gmock.h>

#include "drive/failure.h"
#include "game/net/external_resouce_manager.h"
#include "game/ui/app_manager.h"
#include "support/game_test.h"

namespace grelo {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

class MonkeyTest : public GameTest {};

TEST_F(MonkeyTest, NoticesAScreenWithNothingToTap) {
    launchEmpty();
    EXPECT_THAT([&] { play("monkey 1 1"); }, ThrowsMessage<drive::Failure>(HasSubstr("nothing can be tapped")));
}

TEST_F(MonkeyTest, NoticesAWindowWithoutAWayOut) {
    launch();
    play("wait tappable startRange");
    DLView& window = appManager().extResManager->downloadView;
    window.isVisible = true;
    window.Rise(true);
    EXPECT_THAT([&] { play("monkey 1 600"); }, ThrowsMessage<drive::Failure>(HasSubstr("stuck")));
}

// The zoomed preview takes no taps until it is zoomed out. Without a zoom out, these seeds found it stuck; the second
// zooms in again after one.
TEST_F(MonkeyTest, LeavesAZoomedViewByZoomingOut) {
    for (const int seed : {2, 8}) {
        launch();
        play(
            "player married\n"
            "include common/farm.steps\n"
            "tap userFaceBG0\n"
            "wait scene myHome\n"
            "wait idle\n"
            "tap avatarBG\n"
            "wait idle\n"
            "pinch AvaPrevPopupProf 60 500 20\n"
            "wait idle");
        EXPECT_NO_THROW(play(fmt::format("monkey {} 300", seed))) << seed;
    }
}

} // namespace
} // namespace grelo
