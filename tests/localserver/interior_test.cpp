/*
 * Furnishes rooms through a running server and checks that every piece is either placed or in its
 * owner's stock. The tests read a room with interior.get_status, find the key of a placement by
 * slot and item, and hand that key to interior.change, which removes and adds in one command. Keys
 * change when a piece moves, so they are looked up again after each change. The last test writes
 * bad slots straight into the database and looks at what the next start makes of them.
 */
#include <set>

#include "localserver/core/database.h"
#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

class Interior : public ServerTest {
protected:
    void SetUp() override { play("married"); }

    // The default owner is the married player of the fixture; a test that plays someone else has
    // to pass the id.
    Json room(const std::string& scene, int owner = 1001) {
        return ok("interior.get_status", {{"scene", scene}, {"ouid", std::to_string(owner)}}).at("interior");
    }
    /// The key of the placement at a slot of the item, or empty.
    std::string keyOf(const Json& block, int px, int item) {
        // The placements are an object indexed by key, not a list, so the slot has to be searched
        // for. The item is compared too, which lets a test tell a moved piece from another one at
        // that slot.
        for (const auto& [key, placed] : block.at("items").items()) {
            if (placed.at("px") == px && placed.at("item_id") == item) return key;
        }
        return "";
    }
    std::int64_t held(int item) {
        const Json row = rowWith(ok("user.get_item", {{"id", "16"}}).at("interior_item"), "interior_item_id", item);
        // A kind with no row in the stock counts as 0.
        return row.is_null() ? 0 : row.at("num").get<std::int64_t>();
    }
};

TEST_F(Interior, AMoveKeepsTheStockAndGivesTheItemANewKey) {
    const std::string chair = keyOf(room("0"), 4, 21);
    ASSERT_FALSE(chair.empty()) << "the prepared clock on the wall";
    // The stock has no spare 21, so the piece removed here is the one that the same command adds
    // at slot 5. The stock ends at 0 again.
    ok("interior.change", {{"scene", "0"}, {"remove", "[[\"" + chair + "\"]]"}, {"add", "[[5,21]]"}});
    const Json after = room("0");
    EXPECT_EQ(keyOf(after, 4, 21), "");
    EXPECT_NE(keyOf(after, 5, 21), chair);
    EXPECT_GT(after.at("version").get<int>(), 1);
    EXPECT_EQ(held(21), 0);

    // From the stock and back.
    ok("interior.change", {{"scene", "0"}, {"add", "[[3,9]]"}});
    // Two were in stock: placing one leaves 1, and taking it back makes 2 again.
    EXPECT_EQ(held(9), 1);
    ok("interior.change", {{"scene", "0"}, {"remove", "[[\"" + keyOf(room("0"), 3, 9) + "\"]]"}});
    EXPECT_EQ(held(9), 2);
}

TEST_F(Interior, ARefusedChangeChangesNothing) {
    const Json before = room("0");
    // The code tells a bad place from a bad number. 2147483647 still fits 32 bits and is refused
    // as a place, with 5. 4294967298 is 2^32 + 2 and does not fit, so the request itself is
    // refused with -1.
    const struct {
        Fields fields;
        int code;
    } cases[] = {
        {{{"scene", "0"}, {"remove", R"([["nothing"]])"}}, 1},
        {{{"scene", "0"}, {"add", "[[3,16]]"}}, 4}, // not held
        {{{"scene", "0"}, {"add", "[[1,9]]"}}, 5},  // on the sofa
        {{{"scene", "0"}, {"add", "[[7,15]]"}}, 5}, // past the wall
        {{{"scene", "0"}, {"add", "[[3,20]]"}}, 6}, // the couple's cake in a single's room
        {{{"scene", "0"}, {"add", "[3,9]"}}, -1},
        // Past the wall however far: no sum of a slot and a width wraps round into the room.
        {{{"scene", "0"}, {"add", "[[2147483647,9]]"}}, 5},
        {{{"scene", "0"}, {"add", "[[2147483647,15]]"}}, 5},
        {{{"scene", "0"}, {"add", "[[-2147483648,9]]"}}, 5},
        // Wider than any slot or item, which would otherwise be cut down to its low bits: 2 and 9.
        {{{"scene", "0"}, {"add", "[[4294967298,9]]"}}, -1},
        {{{"scene", "0"}, {"add", "[[3,4294967305]]"}}, -1},
        {{{"scene", "0"}, {"add", "[[9223372036854775807,9]]"}}, -1},
    };
    for (const auto& each : cases) EXPECT_EQ(code("interior.change", each.fields), each.code);
    // The whole block is compared, so a refusal may not raise the version or renew a key either.
    EXPECT_EQ(room("0"), before);
}

TEST_F(Interior, TheCoupleRoomIsSharedAndOnlyOwnRowItemsMove) {
    const Json couple = room("1");
    const std::string bed = keyOf(couple, 2, 11);
    ASSERT_FALSE(bed.empty()) << "the husband's bed";
    // The bed is the spouse's, and a plain removal of it is refused.
    EXPECT_EQ(code("interior.change", {{"scene", "1"}, {"remove", "[[\"" + bed + "\"]]"}}), 2);
    // A frame may replace the spouse's, which goes back to the spouse.
    const std::string frame = keyOf(couple, 0, 2);
    ASSERT_FALSE(frame.empty());
    ok("interior.change", {{"scene", "1"}, {"remove", "[[\"" + frame + "\"]]"}, {"add", "[[0,2]]"}});
    // The player's own frame is now on the wall and the spouse's did not come into the player's
    // stock.
    EXPECT_EQ(held(2), 0);
    // Asked for by the spouse's id, the room shows the same number of pieces: one frame went and
    // one came.
    EXPECT_EQ(room("1", 1002).at("items").size(), couple.at("items").size());
}

TEST_F(Interior, ANewPlayersRoomStartsWithWallsAndFloorAndMayBeEmptied) {
    play("new");
    // A new player has an id of their own, so room() cannot be left to its default owner.
    const int me = status().at("user_id");
    const Json bare = room("0", me).at("items");
    std::set<int> items;
    Json keys = Json::array();
    for (const auto& [key, placed] : bare.items()) {
        items.insert(placed.at("item_id").get<int>());
        // The remove list takes each key in an array of its own, as in [["a"],["b"]].
        keys.push_back(Json::array({key}));
    }
    EXPECT_EQ(items, (std::set<int>{1, 25, 28}));
    EXPECT_EQ(ok("user.get_contact", {{"tuid", std::to_string(me)}}).at("user").at("interior").at("items").size(), 3u);

    ok("interior.change", {{"scene", "0"}, {"remove", keys.dump()}});
    EXPECT_TRUE(room("0", me).at("items").empty()) << "an emptied room is not furnished again";
    EXPECT_EQ(held(28), 1);
}

TEST_F(Interior, ALookAtAPlayerWhoDoesNotExistShowsAnEmptyRoom) {
    // Ids that belong to nobody, zero and a negative one among them, are answered with an empty
    // room and not with an error.
    for (const int nobody : {987654, 973, 0, -1}) {
        const Json shown = room("0", nobody);
        EXPECT_EQ(shown.at("version"), 0) << nobody;
        EXPECT_TRUE(shown.at("items").empty()) << nobody;
    }
}

TEST_F(Interior, NeighboursHaveFurnishedRoomsOnTheirCards) {
    EXPECT_GE(room("0", 41).at("items").size(), 5u);
    // The contact card and the board's owner carry the same block as the room itself, down to keys
    // and version.
    EXPECT_EQ(ok("user.get_contact", {{"tuid", "41"}}).at("user").at("interior"), room("0", 41));
    EXPECT_EQ(ok("board.topic_list", {{"ouid", "41"}, {"p", "0"}}).at("owner").at("interior"), room("0", 41));
}

TEST(InteriorRepair, PiecesStoredOutsideTheRoomGoBackToTheirOwnersAtTheNextStart) {
    SavedWorld world("stray-pieces", "married");
    {
        // As an earlier server let a wrapped-round slot through.
        Database db(world.file);
        // One slot lies far past the end of the room and the other before its start, so both
        // bounds are tried. The block closes the database before the server opens the same file.
        db.run("UPDATE placements SET px = 2147483647 WHERE scene = 0 AND owner = 1001 AND item IN (12, 21)");
        db.run("UPDATE placements SET px = -5 WHERE scene = 1 AND item = 20");
    }
    OpenWorld open(world);
    const auto send = [&](const Fields& fields) {
        const Json reply = open.device.send("interior.get_status", fields);
        EXPECT_EQ(reply.at("res_code"), 0);
        return reply.at("interior");
    };
    const Json own = send({{"scene", "0"}, {"ouid", "1001"}});
    // A multiset, so that a piece placed twice would show.
    std::multiset<int> items;
    for (const auto& [key, placed] : own.at("items").items()) items.insert(placed.at("item_id").get<int>());
    EXPECT_EQ(items, (std::multiset<int>{1, 28, 25, 4, 10})) << "the rest stay where they were";
    EXPECT_GT(own.at("version").get<int>(), 1) << "clients that kept the room load it again";
    const Json stock = open.device.send("user.get_item", {{"id", "16"}}).at("interior_item");
    // Neither piece was in stock before, so a count of 1 means that each came back once. A missing
    // row would throw at at().
    for (const int item : {12, 21}) EXPECT_EQ(rowWith(stock, "interior_item_id", item).at("num"), 1) << item;
    // The wife placed the cake in the couple's room.
    const Json couple = send({{"scene", "1"}, {"ouid", "1001"}});
    for (const auto& [key, placed] : couple.at("items").items()) EXPECT_NE(placed.at("item_id"), 20);
    // This stock was read before the couple's room was asked for, so the cake had come back
    // without a look at that room.
    EXPECT_EQ(rowWith(stock, "interior_item_id", 20).at("num"), 1);
}

} // namespace
} // namespace grelo::server
