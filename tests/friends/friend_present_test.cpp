/*
 * Checks the chooser of presents for a friend, partly by calling its rules on stores built by hand
 * and partly by playing step scripts against the running game. Cells are compared as short texts
 * of id and amount, so an expectation shows at once what was offered and in what order. Tests that
 * open the chooser on screen look its component up in the world and read its cells, limit and
 * picked counts between taps. Those scripts wait for idle after a tap, since the state read next
 * is only settled then.
 */
#include "game/friends/presents/friend_present.h"
#include "game/core/tunables.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/friends/presents/friend_present_confirm.h"
#include "game/friends/presents/present_rules.h"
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
        // The cells and the engine are new for every call, so one kind's result cannot leak into
        // the next.
        GridCells cells;
        IdxList::ItemIdxList engine;
        cells.collect(store, engine, {.kind = kind, .accept = isGivable});
        std::vector<std::string> ids;
        // The amount belongs to the text because one item can fill several cells, as a crop does
        // with one for each rank held.
        for (const GridCell& cell : cells.cells) ids.push_back(fmt::format("{}:{}", cell.itemId, cell.num));
        return ids;
    }
};

TEST_F(FriendPresentTest, LockedItemsAndTheLastWornPieceAreNotOffered) {
    AppUserData store;
    // Object 1 is the plain case and 2 carries the lock flag. The third is held and unlocked, so
    // what keeps it out is the item itself and not its row.
    store.m_haveObject = {
        {.objectId = 1, .num = 2}, {.objectId = 2, .num = 1, .lock_flg = 1}, {.objectId = 222935, .num = 1}};
    store.m_haveAvatar = {{.avatarId = 501, .num = 1}, {.avatarId = 502, .num = 2}, {.avatarId = 503, .num = 1}};
    // One case for each outcome: 501 is worn with no other piece held, 502 is worn with a second
    // piece to spare, and 503 is not worn at all.
    store.m_wearAvatar.itemIds = {501, 502};
    // Two ranks are filled, 20 seeds and 4 of rank A, which gives two cells of the same id. The
    // ranks left unset give none.
    UserHaveCrop crop;
    crop.cropId = 3;
    crop.seedNum = 20;
    crop.rankANum = 4;
    store.m_haveCrop = {crop};

    EXPECT_EQ(listed(store, ItemKind::Object), std::vector<std::string>{"1:2"}) << "locked and ungivable left out";
    EXPECT_EQ(listed(store, ItemKind::Avatar), (std::vector<std::string>{"502:2", "503:1"}))
        << "a worn piece only while another is held";
    EXPECT_EQ(listed(store, ItemKind::Crop), (std::vector<std::string>{"3:20", "3:4"})) << "a cell for each rank";

    // Of several chosen at once, a worn piece stays on.
    EXPECT_EQ(givablePieces({.num = 2, .equip = true, .kind = ItemKind::Avatar}), 1);
    // Without the equip flag both pieces can go; with it, as above, 2 held leave 1 to give.
    EXPECT_EQ(givablePieces({.num = 2, .kind = ItemKind::Avatar}), 2);
    EXPECT_EQ(givablePieces({.num = 5, .kind = ItemKind::Object}), 5);
}

TEST_F(FriendPresentTest, AFriendsGridListsNoTicketsAmongTheSupportItems) {
    AppUserData store;
    store.m_item = {{.itemId = 14, .num = 3}, {.itemId = 1, .num = 2}};
    // The gacha ticket shares id 1 with an ordinary item, so the kind is checked below as well as
    // the id to tell which of the two stayed.
    store.m_gachaticket = {{.itemId = 1, .num = 1}};
    GridCells cells;
    IdxList::ItemIdxList engine;
    cells.collect(store, engine, {.kind = ItemKind::Item, .friendItems = true});
    // Stops the test on another size, as cell 0 is read next.
    ASSERT_EQ(cells.cells.size(), 1u) << "present and gacha tickets left out";
    EXPECT_EQ(cells.at(0).itemId, 1);
    EXPECT_EQ(cells.at(0).kind, ItemKind::Item);
}

TEST_F(FriendPresentTest, TheMultipleFormListsTwoEntriesALineAndAddsTheirFriendship) {
    const auto& rates = AppDefine::tunables();
    std::int64_t raw = 0;
    // The ids, amounts and ranks run in parallel: 2 of crop 3 at B, 1 of crop 7 at B and 1 of crop
    // 4 at S. Each crop's friendship is cut to a whole number before the sum, so the casts below
    // stand on the single terms and not on the total.
    const std::string list = multiplePresentList(WarehouseKind::Crop, {3, 7, 4}, {2, 1, 1},
                                                 {CropRankEnum::B, CropRankEnum::B, CropRankEnum::S}, &raw);
    // Each entry, the last one too, is followed by its separator or, second on its line, by the line's end.
    EXPECT_EQ(list, "高麗菜B 2個　南瓜B 1個\n番茄S 1個　");
    // A crop worth one point brings it whatever its rank; the others by the rank's rate.
    EXPECT_EQ(raw, 2 + static_cast<std::int64_t>(rates.CROP_RANK_B * 13.0f) +
                       static_cast<std::int64_t>(rates.CROP_RANK_S * 3.0f));
    EXPECT_EQ(multiplePresentList(WarehouseKind::Object, {2}, {3}, {}, &raw), "白色柵欄 3個　");
    // The same variable still held the crops' total. It is now 6, from 3 fences at 2 points, so
    // the call sets the value and does not add to it.
    EXPECT_EQ(raw, 6);
    // Two entries of the same item are not merged, and the second closes its line.
    EXPECT_EQ(multiplePresentList(WarehouseKind::Object, {2, 2}, {1, 1}, {}, &raw), "白色柵欄 1個　白色柵欄 1個\n");
}

TEST_F(FriendPresentTest, OnlyASpecialCropAboveSeedsOpensTheSpecialCrops) {
    // Builds a store with a single crop, so that the calls below differ only in its id, its seeds
    // and its pieces of rank B.
    const auto holding = [](int id, int seeds, int rankB) {
        AppUserData store;
        UserHaveCrop crop;
        crop.cropId = id;
        crop.seedNum = seeds;
        crop.rankBNum = rankB;
        store.m_haveCrop = {crop};
        return store;
    };
    EXPECT_FALSE(setKindCropSpecial(AppUserData{})) << "no crops";
    EXPECT_FALSE(setKindCropSpecial(holding(25, 5, 0))) << "seeds only";
    EXPECT_FALSE(setKindCropSpecial(holding(3, 0, 4))) << "not special";
    EXPECT_TRUE(setKindCropSpecial(holding(26, 0, 2)));
}

// The chooser opened on the special crops, and a category chosen on another kind, last only until the kind changes.
TEST_F(FriendPresentTest, AnotherKindAndBackShowsEveryCategoryAgain) {
    // The rank B pieces of crop 26 make the chooser open on the special crops, so the first count
    // is that of a narrowed list. They have to be on the server before the friend scene is
    // entered.
    play(R"(server set friend 41 100
            server set hold crop_b 2 26
            server set hold seed 5 25
            tap menuBtn
            tap MENU/marriageBtn
            wait scene Friend
            wait idle
            tap FriendList/presentIcon1
            wait sent user.get_item id=1
            wait idle)");
    const FriendPresent& present = *world().find("FriendPresent")->get<FriendPresent>();
    const std::size_t special = present.shownCells().size();
    ASSERT_GT(special, 0u);
    play("tap FriendPresent/tab1\nwait idle");
    const std::size_t objects = present.shownCells().size();
    ASSERT_GT(objects, 0u);
    // Narrows the objects to one category, then goes to the crops and back. Both narrowings, that
    // of the opening and that of the tap, have to be gone after this.
    play("tap FriendPresent/tabLeft4\nwait idle\ntap FriendPresent/tab0\nwait idle");
    EXPECT_GT(present.shownCells().size(), special) << "every crop, the seeds too";
    play("tap FriendPresent/tab1\nwait idle");
    EXPECT_EQ(present.shownCells().size(), objects) << "every object again";
}

} // namespace
} // namespace grelo

namespace grelo {
namespace {

/// The chooser with present tickets on, opened for 阿土伯 from the friend list, a day after the registration.
class SeveralPresentsTest : public GameTest {
protected:
    // Does not enter the farm yet: open() first puts the constant and the holdings on the server.
    void SetUp() override { launch(); }

    // setUps holds step lines that each end in a newline, because the include step is joined
    // straight onto them. tab is the name of a node below FriendPresent.
    FriendPresent& open(const std::string& setUps, const std::string& tab) {
        play("player farmer\nserver set constant PRESENT_TICKET_SPEC_ENABLE 1\nserver set friend 41 100\n" + setUps +
             "include common/farm.steps\nclock +86400\ntap menuBtn\ntap MENU/marriageBtn\nwait scene Friend\n"
             "wait idle\ntap FriendList/presentIcon1\nwait idle\ntap FriendPresent/" +
             tab + "\nwait idle");
        return *world().find("FriendPresent")->get<FriendPresent>();
    }
};

TEST_F(SeveralPresentsTest, EachTapAddsAPieceUpToWhatIsHeldAndThenStartsAgain) {
    // Five present tickets, item 14, set the limit of 5, while only two of object 103 are held.
    FriendPresent& present = open("server set hold item 5 14\nserver set hold object 2 103\n", "tab1");
    EXPECT_EQ(present.presentsLimit(), 5);
    play("tap FriendPresent/multiplePresentsBtn\nwait idle");
    std::vector<int> counts;
    // With 2 held, the third tap goes back to 0 and does not stay at 2, and the fourth shows that
    // the round starts over. The limit of 5 is never reached, so the held amount alone decides.
    for (int tap = 0; tap < 4; ++tap) {
        play("tap FriendPresent/cell0\nwait idle");
        counts.push_back(present.picked(0));
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 0, 1}));
    play("tap FriendPresent/grid/pager/nextBtn\nwait idle");
    EXPECT_EQ(present.viewScene(), FriendPresent::GridMode::None) << "another page ends the choice";
}

TEST_F(SeveralPresentsTest, CropsAreLimitedByApWithTheFirstPieceFreeOnceTheIntervalIsOver) {
    FriendPresent& present = open("server set ap 450\n", "tab0");
    EXPECT_EQ(present.presentsLimit(), 3) << "two paid and one free";
    // Leaves the chooser and opens it again after the server's change. The interval now runs, so
    // no piece is free, and 150 AP does not pay for one either: the limit falls from 3 to 0.
    play(
        "server set present_sent 41\nserver set ap 150\ntap FriendPresent/friendBtn\nwait idle\n"
        "tap FriendList/presentIcon1\nwait idle");
    EXPECT_GT(present.presentIntervalTime(), 0);
    EXPECT_EQ(present.presentsLimit(), 0);
    play("tap FriendPresent/multiplePresentsBtn\nwait idle\ntap FriendPresent/cell0\nwait idle");
    // The tap on the cell picks nothing and brings the message instead.
    EXPECT_EQ(present.checkPresentsItemNum(), 0);
    play("expect text 體力不夠，不能再選了。");
}

} // namespace
} // namespace grelo
