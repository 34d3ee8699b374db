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

} // namespace
} // namespace grelo
