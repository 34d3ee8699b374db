#include "engine/scene/world.h"
#include "farm/farm_screen.h"
#include "game/core/define_names.h"
#include "game/core/text.h"
#include "game/data/app_user_data.h"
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

// The warehouse window's price stands a line down, and short gold fills the second and third lines apart.
TEST_F(AddHouseTest, TheWarehouseOfferKeepsItsLinesApart) {
    enterFarm();
    const auto line = [](const char* name) { return world().find(name)->get<GUI3DTextBase>()->text(); };
    const WarehouseOffer::Keys keys{.price = "myHomeWarehouse#5241",
                                    .question = "myHomeWarehouse#5237",
                                    .levelShort = "myHomeWarehouse#5259",
                                    .maxed = "myHomeWarehouse#5267",
                                    .goldShort = "myHomeWarehouse#5277",
                                    .refusals = {"a", "b", "c", "d"},
                                    .goldShortMore = "myHomeWarehouse#5278"};
    AppFunc::getUserData().m_user.gold = 0;
    farm().addWarehouseWnd->offer({.keys = keys, .onEnd = {}, .onBought = {}});
    play("wait idle\nexpect node AddWarehouseWnd/explain3");
    EXPECT_EQ(line("explain1").substr(0, 1), "\n");
    EXPECT_EQ(line("explain2"), T::_("myHomeWarehouse#5277", AppDefine::GOLD_NAME()));
    EXPECT_EQ(line("explain3"), T::_("myHomeWarehouse#5278", AppDefine::GOLD_NAME()));
}

} // namespace
} // namespace grelo
