/*
 * Opens the bird damage window on a farm with four records, pages through it and checks that
 * closing it calls the opener's callback exactly once.
 */
#include "game/farm/controller/farm_wiring.h"
#include "game/farm/controller/main_farm_base.h"
#include "support/game_test.h"

namespace grelo {
namespace {

using BirdResultTest = GameTest;

TEST_F(BirdResultTest, PagesTheDamageAndEndsThroughItsOpener) {
    launch();
    play(
        "player farmer\nreach MainFarm tapping logoMask startRange DownloadModeConfirm/yesBtn "
        "DownloadStartConfirm/yesBtn\n"
        "wait idle\nwait no node transitionImage");
    MainFarmBase& farm = *MainFarmBase::current();
    // The four records take two pages; BirdResult#406 appears only on the first, so it must be
    // gone after nextBtn.
    farm.cropBirdInfoList = {{1, 0}, {2, 1}, {4, 0}, {10, 2}};
    int ends = 0;
    FarmWiring::showBirds(farm, [&ends] { ++ends; });
    play(
        "expect text BirdResult#440\nexpect text BirdResult#406\nwait idle\nshot bird-result\n"
        "tap BirdResult/nextBtn\nexpect text 2/2\nexpect no text BirdResult#406\n"
        "tap BirdResult/endBtn\nexpect no node BirdResult");
    EXPECT_EQ(ends, 1);
}

} // namespace
} // namespace grelo
