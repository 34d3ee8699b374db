#include "farm/farm_screen.h"
#include "game/house/upgrade_window.h"

namespace grelo {
namespace {

using AddHouseTest = FarmScreenTest;

// Nothing on the farm opens the house's next grade yet; the window stands ready for whoever will.
TEST_F(AddHouseTest, StandsHiddenAndShowsTheNextGradeWhenOpened) {
    enterFarm();
    play("wait idle\nexpect no node AddHouseWnd/title");
    int ends = 0;
    farm().addHouseWnd->present({.price = "1,000", .note = "note", .onEnd = [&ends] { ++ends; }});
    play(
        "wait idle\nexpect text AddHouseWnd#236\nexpect node AddHouseWnd/houseObj\nexpect text 1,000\n"
        "shot add-house\ntap AddHouseWnd/endBtn\nwait idle\nexpect no node AddHouseWnd/title");
    EXPECT_EQ(ends, 1);
}

} // namespace
} // namespace grelo
