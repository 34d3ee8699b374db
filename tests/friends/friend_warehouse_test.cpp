/*
 * Checks that a friend's warehouse shows only the goods of the user it was opened for, and that it
 * asks the server for the kind being shown. One panel of the friend scene serves one user after
 * another and is filled by a reply that comes after it opens, so what the last user left must be
 * gone at once. The kind it opens on comes from the shared game data.
 */
#include "game/friends/warehouse/friend_warehouse.h"

#include <algorithm>

#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/friends/friend_base.h"
#include "support/game_test.h"

namespace grelo {
namespace {

class FriendWarehouseTest : public GameTest {
protected:
    void SetUp() override {
        launch();
        play("player farmer\ninclude common/farm.steps\nscene Friend\nwait scene Friend\nwait idle");
    }

    static FriendWarehouse& warehouse() { return FriendBase::current()->friendWarehouse(); }

    // SetInfo names the user before the panel opens. The goods are still on their way when this
    // returns, so callers that need them wait for the request and for idle.
    static void show(int userId, const char* name) {
        UserStatus user;
        user.id = userId;
        user.name = name;
        user.sex = SexEnum::Woman;
        warehouse().SetInfo(user, {});
        warehouse().open();
    }
};

TEST_F(FriendWarehouseTest, AnotherUserShowsNothingOfTheOneBefore) {
    const std::size_t ownCrops = AppFunc::getUserData().m_haveCrop.size();
    show(42, "小滿");
    play("wait sent user.get_item tuid=42\nwait idle");
    // If the first user had no goods or capacity, finding none for the next one would prove
    // nothing.
    ASSERT_FALSE(warehouse().userData().m_haveCrop.empty());
    ASSERT_GT(warehouse().userData().m_user.cropCap, 0);

    // Kept as a copy, to be compared once the panel shows someone else.
    const std::vector<GridCell> hers = warehouse().shownCells();

    // Until the next user's reply has come, nothing is shown as theirs.
    warehouse().setActive(false);
    show(44, "蜜柑");
    // No step is played between the opening and these checks, so they see the state before the
    // reply for 44.
    const AppUserData& shown = warehouse().userData();
    EXPECT_TRUE(shown.m_haveCrop.empty());
    EXPECT_TRUE(shown.m_haveObject.empty());
    EXPECT_TRUE(shown.m_haveAvatar.empty());
    EXPECT_TRUE(shown.m_item.empty());
    EXPECT_TRUE(shown.m_haveInterior.empty());
    EXPECT_EQ(shown.m_user.cropCap + shown.m_user.objectCap + shown.m_user.avatarCap + shown.m_user.itemCap +
                  shown.m_user.interiorCap,
              0);
    EXPECT_TRUE(warehouse().shownCells().empty());

    play("wait sent user.get_item tuid=44\nwait idle\nexpect text 蜜柑的倉庫\nexpect no text 小滿的倉庫");
    const std::vector<GridCell> theirs = warehouse().shownCells();
    ASSERT_FALSE(theirs.empty());
    // Lists of different length count as different too; otherwise one cell that differs in id,
    // amount or rank is enough.
    EXPECT_FALSE(std::ranges::equal(hers, theirs, [](const GridCell& a, const GridCell& b) {
        return a.itemId == b.itemId && a.num == b.num && a.rank == b.rank;
    }));
    EXPECT_EQ(AppFunc::getUserData().m_haveCrop.size(), ownCrops) << "the player's own store is not the shown one";
}

TEST_F(FriendWarehouseTest, TheFirstRequestOfAnOpeningAlsoAsksForTheCrops) {
    // The stored kind decides the first request, here id=3 for the objects. The tabs tapped
    // afterwards ask for id=4 and id=1, still for user 42.
    AppFunc::getGameData().m_warehouseKind = WarehouseKind::Object;
    show(42, "小滿");
    play(R"(wait sent user.get_item id=3 tuid=42
            wait idle
            tap FriendWarehouse/tab2
            wait sent user.get_item id=4 tuid=42
            wait idle
            tap FriendWarehouse/tab0
            wait sent user.get_item id=1 tuid=42
            wait idle)");
    // A kind that no tab shows is shown as the crops.
    warehouse().setActive(false);
    AppFunc::getGameData().m_warehouseKind = WarehouseKind::Gift;
    show(42, "小滿");
    play("wait sent user.get_item id=1 tuid=42\nwait idle");
    // The tab itself has moved to the crops, not just the request.
    EXPECT_EQ(warehouse().tab(), WarehouseKind::Crop);
}

} // namespace
} // namespace grelo
