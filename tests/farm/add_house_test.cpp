#include "game/farm/controller/main_farm_base.h"
#include "game/house/upgrade_window.h"
#include "support/game_test.h"

namespace grelo {
namespace {

using AddHouseTest = GameTest;

// Nothing on the farm opens the house's next grade yet; the window stands ready for whoever will.
TEST_F(AddHouseTest, StandsHiddenAndShowsTheNextGradeWhenOpened) {
    launch();
    play(
        "player farmer\nreach MainFarm tapping logoMask startRange DownloadModeConfirm/yesBtn "
        "DownloadStartConfirm/yesBtn\n"
        "wait idle\nwait no node transitionImage\nexpect no node AddHouseWnd/title");
    MainFarmBase& farm = *MainFarmBase::current();
    int ends = 0;
    farm.addHouseWnd->present({.price = "1,000", .note = "note", .onEnd = [&ends] { ++ends; }});
    play(
        "wait idle\nexpect text AddHouseWnd#236\nexpect node AddHouseWnd/houseObj\nexpect text 1,000\n"
        "shot add-house\ntap AddHouseWnd/endBtn\nwait idle\nexpect no node AddHouseWnd/title");
    EXPECT_EQ(ends, 1);
}

} // namespace
} // namespace grelo
