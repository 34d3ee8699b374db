/*
 * Reads a user's card through `user.get_contact` before and after a command, so that each change
 * is seen as the caller would see it. Every fixture test starts from a fresh farmer and moves the
 * server's clock with `wait` where a mark has to lapse. One test stands apart: it edits a saved
 * world's database and then opens that world, to check how the counts of goods are rebuilt at a
 * start.
 */
#include "localserver/core/database.h"
#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

class FriendCardTest : public ServerTest {
protected:
    void SetUp() override { play("farmer"); }

    Json contact(const char* user) { return ok("user.get_contact", {{"tuid", user}}).at("user"); }
};

TEST_F(FriendCardTest, TheContactSaysHowTheCallerStandsToTheUser) {
    EXPECT_EQ(contact("41").at("friend"), 1);
    EXPECT_EQ(contact("60").at("friend"), 0);
    ok("friend.request", {{"tuid", "60"}});
    // `friend` takes three values here: 1 for a friend, 0 for a stranger, 2 while the caller's own
    // request is waiting.
    EXPECT_EQ(contact("60").at("friend"), 2);
    EXPECT_EQ(contact("44").at("couple_idx"), 1);
    EXPECT_EQ(contact("41").at("couple_idx"), -1);
    EXPECT_FALSE(contact("41").at("interior").empty());
    EXPECT_EQ(contact("60").at("black"), 0);
    set("blocked 60");
    EXPECT_EQ(contact("60").at("black"), 1);
    EXPECT_EQ(contact("41").at("present_status"), 1);
    set("present_sent 41");
    EXPECT_EQ(contact("41").at("present_status"), 0);
    // The present turned the status to 0; an hour on the server's clock turns it back to 1.
    wait(3600);
    EXPECT_EQ(contact("41").at("present_status"), 1);
    EXPECT_EQ(code("user.get_contact", {{"tuid", "9999"}}), 1);
}

TEST_F(FriendCardTest, AGoodIsGivenToAFriendOnceADay) {
    EXPECT_EQ(contact("41").at("avatar_good_status"), 1);
    const Json reply = ok("user.good", {{"tuid", "41"}});
    EXPECT_EQ(reply.at("kexp"), 10);
    EXPECT_EQ(reply.at("friendship"), 5);
    EXPECT_EQ(contact("41").at("good_num"), 1);
    EXPECT_EQ(contact("41").at("avatar_good_status"), 0);
    EXPECT_EQ(code("user.good", {{"tuid", "41"}}), 3);
    EXPECT_EQ(code("user.good", {{"tuid", "60"}}), 2);
    wait(24 * 3600);
    EXPECT_EQ(contact("41").at("avatar_good_status"), 1);
}

TEST(FriendCards, AWorldSavedBeforeGoodMarksWereCountedCountsThemOnceAtItsNextStart) {
    const SavedWorld saved("good-counts", "farmer");
    {
        // The `Database` lives only in this block, so it is gone before the world is opened on the
        // same file. With the triggers, the table and its row in `seeds` removed, the next start
        // has to build the counts from the rows of `goods`.
        Database db(saved.file);
        db.script(
            "DROP TRIGGER goods_counted; DROP TRIGGER goods_uncounted; DROP TABLE good_counts;"
            "DELETE FROM seeds WHERE name = 'good_counts';"
            "INSERT INTO goods VALUES (50, 41, 0, 0), (51, 41, 0, 0), (52, 41, 1, 0), (50, 42, 0, 0);");
    }
    OpenWorld world(saved);
    const auto goodsOf = [&](const char* user) {
        return world.device.send("user.get_contact", {{"tuid", user}}).at("user").at("good_num");
    };
    // Three of the four inserted rows name 41 and one names 42. The good sent next must make it 3
    // + 1 = 4, so counting has to go on after the rebuild.
    EXPECT_EQ(goodsOf("41"), 3);
    EXPECT_EQ(goodsOf("42"), 1);
    EXPECT_EQ(world.device.send("user.good", {{"tuid", "41"}}).at("res_code"), 0);
    EXPECT_EQ(goodsOf("41"), 4);
}

TEST_F(FriendCardTest, TheWarehouseIsReleasedAndWithdrawn) {
    EXPECT_EQ(contact("42").at("warehouse_view"), 1);
    // `warehouse_view` is what the user opened to the caller, `warehouse_release` what the caller
    // opened to the user; the command is therefore read back from the latter.
    EXPECT_EQ(contact("41").at("warehouse_view"), 0);
    EXPECT_EQ(ok("user.set_warehouse_release", {{"tuid", "41"}, {"status", "1"}}).at("status"), 1);
    EXPECT_EQ(contact("41").at("warehouse_release"), 1);
    ok("user.set_warehouse_release", {{"tuid", "41"}, {"status", "0"}});
    EXPECT_EQ(contact("41").at("warehouse_release"), 0);
    EXPECT_EQ(code("user.set_warehouse_release", {{"tuid", "60"}, {"status", "1"}}), 1);
}

TEST_F(FriendCardTest, SlotsAreBoughtStepByStepWithGold) {
    set("hold gold 150");
    ok("friend.upgrade_space");
    EXPECT_EQ(status().at("gold"), 50);
    // The first step took 100 of the 150 gold, and the 50 left do not pay for the next.
    EXPECT_EQ(code("friend.upgrade_space"), 2);
    set("friend_space 5");
    EXPECT_EQ(code("friend.upgrade_space"), 1);
}

TEST_F(FriendCardTest, AFriendLeavesBothLists) {
    ok("friend.leave", {{"tuid", "41"}});
    EXPECT_EQ(contact("41").at("friend"), 0);
    EXPECT_EQ(code("friend.leave", {{"tuid", "41"}}), 1);
}

TEST_F(FriendCardTest, TheNeighboursWeddingIsAnnouncedOnceToTheirFriends) {
    wait(2 * 24 * 3600);
    ok("user.return");
    const int couple = contact("42").at("couple_idx");
    // The unmarried have a `couple_idx` of -1, so the test stops here if the two days brought 42
    // no wedding.
    ASSERT_GT(couple, 0);
    const Fields bless{{"couple", std::to_string(couple)}, {"bless", "1"}};
    const std::int64_t before = contact("42").at("friendship");
    ok("friend.attend_wedding", bless);
    EXPECT_EQ(contact("42").at("friendship"), before + 10);
    EXPECT_EQ(code("friend.attend_wedding", bless), 2);
    EXPECT_EQ(code("friend.attend_wedding", {{"couple", "1"}, {"bless", "1"}}), 1);
}

TEST_F(FriendCardTest, TheOwnWeddingNamesBothSpouses) {
    set("wedding 41 1001");
    const Fields attend{{"couple", to_string(contact("1001").at("couple_idx"))}};
    const Json reply = ok("friend.attend_wedding", attend);
    // Stops before the indexing below, because `[]` on a const Json does not check bounds.
    ASSERT_EQ(reply.at("users").size(), 2);
    EXPECT_EQ(reply.at("users")[0].at("user_id"), 41);
    EXPECT_EQ(reply.at("users")[1].at("user_id"), 1001);
    EXPECT_EQ(reply.at("items").size(), 2);
    EXPECT_EQ(code("friend.attend_wedding", attend), 2);
}

} // namespace
} // namespace grelo::server
