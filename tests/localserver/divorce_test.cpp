#include <set>

#include "localserver/core/database.h"
#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

/// The reply of a command that must succeed, from a device of its own.
Json okOn(Device& device, const std::string& api, Fields fields = {}) {
    Json reply = device.send(api, std::move(fields));
    EXPECT_EQ(reply.at("res_code"), 0) << api;
    return reply;
}

std::int64_t heldOn(Device& device, int item) {
    const Json row =
        rowWith(okOn(device, "user.get_item", {{"id", "16"}}).at("interior_item"), "interior_item_id", item);
    return row.is_null() ? 0 : row.at("num").get<std::int64_t>();
}

/// The room's pieces in the gift box, as "item x count".
std::multiset<std::string> piecesInGiftBox(Device& device) {
    std::multiset<std::string> pieces;
    const Json box = okOn(device, "present.list", {{"gift", "0"}});
    for (const Json& row : box.at("list")) {
        if (row.at("item_kind") != 22) continue;
        pieces.insert(fmt::format("{} x{}", row.at("item_id").get<int>(), row.at("item_num").get<int>()));
    }
    return pieces;
}

constexpr int kChair = 9, kSofa = 10;
/// The frame, the wallpaper and the floor that a new couple's room starts with: the husband's, the wife's, the
/// husband's.
constexpr int kFrame = 2, kWallpaper = 30, kFloor = 26;

/// Two players, 1001 the husband and 1002 the wife, each of whom furnishes the couple's room from their own warehouse.
class Divorce : public ServerTest {
protected:
    void SetUp() override {
        play("farmer");
        wife.uuid = server.control().preparePlayer("farmer");
        wife.login();
        set("wedding 1001 1002");
        for (Device* spouse : {&device, &wife}) {
            spouse->login();
            set(fmt::format("hold interior 3 {}", kChair));
            set(fmt::format("hold interior 3 {}", kSofa));
        }
    }

    void furnish(Device& spouse, int from) {
        okOn(spouse, "interior.change",
             {{"scene", "1"}, {"add", fmt::format("[[{},{}],[{},{}]]", from, kChair, from + 1, kSofa)}});
    }
    void divorce() {
        ok("couple.apply_divorce");
        okOn(wife, "couple.accept_divorce");
    }

    Device wife{server.port()};
};

TEST_F(Divorce, EachSpouseGetsBackThePiecesTheyPlacedInTheRoom) {
    const std::int64_t frames = heldOn(device, kFrame), floors = heldOn(device, kFloor);
    const std::int64_t wallpapers = heldOn(wife, kWallpaper);
    furnish(device, 0);
    furnish(wife, 4);
    for (Device* spouse : {&device, &wife}) {
        EXPECT_EQ(heldOn(*spouse, kChair), 2);
        EXPECT_EQ(heldOn(*spouse, kSofa), 2);
    }
    divorce();
    for (Device* spouse : {&device, &wife}) {
        EXPECT_EQ(heldOn(*spouse, kChair), 3);
        EXPECT_EQ(heldOn(*spouse, kSofa), 3);
        EXPECT_TRUE(piecesInGiftBox(*spouse).empty());
        EXPECT_TRUE(okOn(*spouse, "interior.get_status", {{"scene", "1"}, {"ouid", "1001"}}).at("interior").is_null());
    }
    // The walls and the floor are the placers' too, as a change that replaces them gives them back.
    EXPECT_EQ(heldOn(device, kFrame), frames + 1);
    EXPECT_EQ(heldOn(device, kFloor), floors + 1);
    EXPECT_EQ(heldOn(wife, kWallpaper), wallpapers + 1);

    // A new marriage of the two starts with a bare room again.
    set("wedding 1001 1002");
    const Json room = ok("interior.get_status", {{"scene", "1"}, {"ouid", "1001"}}).at("interior").at("items");
    EXPECT_EQ(room.size(), 3u);
}

TEST_F(Divorce, APieceThatWouldOverfillItsPileWaitsInTheGiftBox) {
    furnish(device, 0);
    device.login();
    set(fmt::format("hold interior 9999 {}", kChair));
    divorce();
    EXPECT_EQ(heldOn(device, kChair), 9999);
    EXPECT_EQ(heldOn(device, kSofa), 3);
    EXPECT_EQ(piecesInGiftBox(device), (std::multiset<std::string>{fmt::format("{} x1", kChair)}));
}

/// The columns of the world's own tables in `file` that hold `value` somewhere, as "table.column".
std::set<std::string> columnsHolding(const std::filesystem::path& file, std::int64_t value) {
    Database db(file);
    std::set<std::string> found;
    for (const Json& table :
         db.rows("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'")) {
        const std::string name = table.at("name");
        for (const Json& column : db.rows(("SELECT name FROM pragma_table_info('" + name + "')").c_str())) {
            const std::string col = column.at("name");
            const std::string sql = fmt::format("SELECT COUNT(*) FROM \"{}\" WHERE \"{}\" = ?", name, col);
            if (db.number(sql.c_str(), {value}) > 0) found.insert(name + "." + col);
        }
    }
    return found;
}

/// Couples numbered from here, far from any other number that the world keeps.
constexpr std::int64_t kFarCouples = 987650;

TEST(CoupleRows, AnEndedCoupleLeavesNothingButTheRecordOfItsDivorce) {
    SavedWorld world("couple-rows");
    { LocalServer made(world.options); }
    {
        Database db(world.file);
        if (db.run("UPDATE sqlite_sequence SET seq = ? WHERE name = 'couples'", {kFarCouples}) == 0)
            db.run("INSERT INTO sqlite_sequence VALUES ('couples', ?)", {kFarCouples});
    }
    LocalServer server(world.options);
    // A veteran couple has a furnished room, a chat and its history, a farm and an entry in the couples' contest.
    Device player(server.port());
    player.uuid = server.control().preparePlayer("veteran");
    player.login();
    const int couple = okOn(player, "user.return").at("user_param").at("couple_idx");
    ASSERT_GT(couple, kFarCouples);
    okOn(player, "couple.chat", {{"message", "早安"}});
    okOn(player, "farm.get_status2", {{"farm", "1"}, {"ouid", "1001"}});
    {
        // An anniversary's present taken, and the wedding announced to a friend, as on those days.
        Database db(world.file);
        db.run("INSERT INTO couple_presents VALUES (?, 1001, 1)", {couple});
        db.run("INSERT INTO wedding_notices VALUES (?, 41, 0)", {couple});
    }
    // A friend cheers the couple's farm and keeps it among the favourites.
    Device friendly(server.port());
    friendly.uuid = server.control().preparePlayer("farmer");
    friendly.login();
    okOn(friendly, "farm.get_status2", {{"farm", "1"}, {"ouid", "1001"}});
    okOn(friendly, "contest.vote", {{"id", "2"}, {"tid", std::to_string(couple)}});
    okOn(friendly, "farm.register", {{"couple", "1"}, {"ouid", "1001"}});

    const std::set<std::string> married = columnsHolding(world.file, couple);
    for (const char* kept :
         {"placements.owner", "couple_chat.couple", "couple_history.couple", "contest_scores.entrant",
          "contest_entries.entrant", "contest_yells.entrant", "standings.entrant", "farms.owner", "decorations.owner",
          "favourites.target", "couple_presents.couple", "wedding_notices.couple"}) {
        EXPECT_TRUE(married.contains(kept)) << kept << " has no row of the couple to end";
    }

    player.login();
    server.control().set("divorce", {"enacted"});
    EXPECT_EQ(columnsHolding(world.file, couple), (std::set<std::string>{"divorces.couple"}));
}

TEST(CoupleRows, AWorldThatKeptAnEndedCouplesRoomGivesItBackOnce) {
    SavedWorld world("ended-couple", "married");
    int couple = 0;
    {
        Database db(world.file);
        couple = static_cast<int>(db.number("SELECT id FROM couples WHERE husband = 1001 OR wife = 1001"));
        // As an earlier server divorced: the farm's decorations came back, and all else stayed under the couple.
        db.run("INSERT INTO divorces SELECT id, husband, wife, 0, 1 FROM couples WHERE id = ?", {couple});
        db.run("INSERT INTO divorces SELECT id, wife, husband, 0, 1 FROM couples WHERE id = ?", {couple});
        db.run("INSERT OR REPLACE INTO contest_scores VALUES (2, ?, 100000)", {couple});
        db.run("DELETE FROM couples WHERE id = ?", {couple});
        db.run("DELETE FROM seeds WHERE name = 'ended_marriages'");
    }
    const auto expectGivenBack = [&] {
        OpenWorld open(world);
        // The player placed the wallpaper, the cake and the balloons.
        for (const int item : {30, 20, 7}) EXPECT_EQ(heldOn(open.device, item), 1) << item;
        const Json leaders = okOn(open.device, "farm.friend_list", {{"disp", "3"}}).value("couples", Json::array());
        for (const Json& listed : leaders) EXPECT_NE(listed.at("couple_idx"), couple);
        Database db(world.file);
        EXPECT_EQ(db.number("SELECT COUNT(*) FROM placements WHERE scene = 1 AND owner = ?", {couple}), 0);
        EXPECT_EQ(db.number("SELECT COUNT(*) FROM contest_scores WHERE contest = 2 AND entrant = ?", {couple}), 0);
        EXPECT_EQ(db.number("SELECT COUNT(*) FROM standings WHERE entrant = ? AND board LIKE '%contest 2'", {couple}),
                  0);
        EXPECT_EQ(leaders.size(),
                  std::min<std::int64_t>(12, db.number("SELECT COUNT(*) FROM contest_scores WHERE contest = 2")));
    };
    expectGivenBack();
    expectGivenBack();
}

} // namespace
} // namespace grelo::server

namespace grelo::server {
namespace {

class RefusedCommand : public ServerTest {};

TEST_F(RefusedCommand, IsAnsweredAfterTheUpkeepThatEveryCommandDoesFirst) {
    play("married");
    ASSERT_EQ(code("couple.apply_divorce"), 0);
    const int couple = status().at("couple_idx");
    ASSERT_GT(couple, 0);
    // The spouse whom the server plays agrees within half an hour, which the upkeep before the next command enacts.
    wait(31 * 60);
    const Json refused = device.send("couple.cancel_divorce");
    EXPECT_EQ(refused.at("res_code"), 1) << "no longer married";
    EXPECT_EQ(refused.at("user_param").at("couple_idx"), -1) << "its status is the one it was judged by";
    EXPECT_EQ(refused.at("user_param").at("divorce_dttm"), refused.at("request_dttm"));
    const Json after = status();
    EXPECT_EQ(after.at("couple_idx"), -1);
    EXPECT_EQ(after.at("divorce_dttm"), refused.at("user_param").at("divorce_dttm")) << "ended once";
}

} // namespace
} // namespace grelo::server
