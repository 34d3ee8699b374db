#include "game/friends/presents/friend_present.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "support/game_test.h"

namespace grelo {
namespace {

class FriendPresentTest : public GameTest {
protected:
    void SetUp() override {
        launch();
        play("player new\ninclude common/farm.steps");
    }

    /// The cells that the chooser lists from `store`, as "id:num" texts.
    std::vector<std::string> listed(const AppUserData& store, ItemKind kind) {
        GridCells cells;
        IdxList::ItemIdxList engine;
        cells.collect(store, engine, {.kind = kind, .accept = isGivable});
        std::vector<std::string> ids;
        for (const GridCell& cell : cells.cells) ids.push_back(fmt::format("{}:{}", cell.itemId, cell.num));
        return ids;
    }
};

TEST_F(FriendPresentTest, LockedItemsAndTheLastWornPieceAreNotOffered) {
    AppUserData store;
    store.m_haveObject = {
        {.objectId = 1, .num = 2}, {.objectId = 2, .num = 1, .lock_flg = 1}, {.objectId = 222935, .num = 1}};
    store.m_haveAvatar = {{.avatarId = 501, .num = 1}, {.avatarId = 502, .num = 2}, {.avatarId = 503, .num = 1}};
    store.m_wearAvatar.itemIds = {501, 502};
    UserHaveCrop crop;
    crop.cropId = 3;
    crop.seedNum = 20;
    crop.rankANum = 4;
    store.m_haveCrop = {crop};

    EXPECT_EQ(listed(store, ItemKind::Object), std::vector<std::string>{"1:2"}) << "locked and ungivable left out";
    EXPECT_EQ(listed(store, ItemKind::Avatar), (std::vector<std::string>{"502:2", "503:1"}))
        << "a worn piece only while another is held";
    EXPECT_EQ(listed(store, ItemKind::Crop), (std::vector<std::string>{"3:20", "3:4"})) << "a cell for each rank";
}

} // namespace
} // namespace grelo
