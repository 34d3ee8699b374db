#include <set>

#include "localserver/core/calendar.h"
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

TEST_F(Divorce, APieceThatWouldOverfillItsPileWaitsInTheGiftBoxAndNeverLapses) {
    furnish(device, 0);
    device.login();
    set(fmt::format("hold interior 9999 {}", kChair));
    divorce();
    EXPECT_EQ(heldOn(device, kChair), 9999);
    EXPECT_EQ(heldOn(device, kSofa), 3);
    EXPECT_EQ(piecesInGiftBox(device), (std::multiset<std::string>{fmt::format("{} x1", kChair)}));

    // Past a present's days in the box, the player's own piece is among the saved valuables.
    wait(31 * kDay);
    EXPECT_TRUE(piecesInGiftBox(device).empty());
    const Json saved = okOn(device, "saved_item.list").at("list");
    ASSERT_EQ(saved.size(), 5u) << "four prepared valuables and the piece";
    const Json& piece = saved.back();
    EXPECT_EQ(piece.at("item_kind"), 22);
    EXPECT_EQ(piece.at("item_id"), kChair);
    EXPECT_EQ(piece.at("text"), "夫妻房間的家具");
}

/// Money, experience and level, as the player's status has them.
struct Purse {
    std::int64_t money = 0;
    std::int64_t exp = 0;
    int level = 0;
};

Purse purseOf(Device& device) {
    const Json status = okOn(device, "user.return").at("user_param");
    return {status.at("money"), status.at("exp_now"), status.at("level")};
}

TEST_F(Divorce, TheSpousesSavingsArePaidToTheirOwnerAndNotIntoTheNextMarriage) {
    // The husband's harvests on the couple farm have saved 180 coins and 12 experience for the wife.
    wife.send("user.return");
    set("spouse_harvest 12 180");
    // Her wedding gifts are had first, so that the divorce pays only the savings.
    const int couple = okOn(wife, "friend.list").at("wedding").at("couple_idx");
    okOn(wife, "friend.attend_wedding", {{"couple", std::to_string(couple)}});
    const Purse before = purseOf(wife);
    divorce();
    const Purse after = purseOf(wife);
    EXPECT_EQ(after.money, before.money + 180);
    EXPECT_TRUE(after.level > before.level || after.exp == before.exp + 12) << after.exp << " " << before.exp;

    // A new marriage finds nothing saved.
    set("wedding 1001 1002");
    const Json farm = okOn(wife, "farm.get_status2", {{"farm", "1"}});
    EXPECT_FALSE(farm.at("couple").contains("savings_money"));
    EXPECT_EQ(purseOf(wife).money, after.money);
}

constexpr int kFence = 1;
constexpr std::int64_t kGiftMoney = 3000;

std::int64_t moneyOn(Device& device) {
    return okOn(device, "user.return").at("user_param").at("money");
}

std::int64_t fencesOn(Device& device) {
    const Json row = rowWith(okOn(device, "user.get_item", {{"id", "2"}}).at("object"), "object_id", kFence);
    return row.is_null() ? 0 : row.at("num").get<std::int64_t>();
}

/// The wedding gifts in the gift box, as "kind:item x count".
std::multiset<std::string> giftsInBox(Device& device) {
    std::multiset<std::string> gifts;
    const Json box = okOn(device, "present.list", {{"gift", "0"}});
    for (const Json& row : box.at("list")) {
        if (row.at("text") != "結婚禮物") continue;
        gifts.insert(fmt::format("{}:{} x{}", row.at("item_kind").get<int>(), row.at("item_id").get<int>(),
                                 row.at("item_num").get<int>()));
    }
    return gifts;
}

// A spouse's wedding gifts wait in the wedding notice until it is opened; a divorce that comes first pays them. One
// spouse opened the notice and has had them; the other had not, and holds so many fences that the fence must wait
// in the gift box.
TEST_F(Divorce, PaysTheWeddingGiftsOfANoticeNotYetOpened) {
    const int couple = okOn(device, "friend.list").at("wedding").at("couple_idx");
    EXPECT_EQ(okOn(wife, "friend.list").at("wedding").at("couple_idx"), couple);
    okOn(device, "friend.attend_wedding", {{"couple", std::to_string(couple)}});
    wife.login();
    set(fmt::format("hold object 9999 {}", kFence));

    const std::int64_t husbandMoney = moneyOn(device), husbandFences = fencesOn(device);
    const std::int64_t wifeMoney = moneyOn(wife);
    divorce();

    EXPECT_EQ(moneyOn(device), husbandMoney);
    EXPECT_EQ(fencesOn(device), husbandFences);
    EXPECT_TRUE(giftsInBox(device).empty());
    EXPECT_EQ(moneyOn(wife), wifeMoney + kGiftMoney);
    EXPECT_EQ(fencesOn(wife), 9999);
    EXPECT_EQ(giftsInBox(wife), (std::multiset<std::string>{fmt::format("1:{} x1", kFence)}));
    // Paid once: the notice is gone with the couple.
    for (Device* spouse : {&device, &wife}) {
        EXPECT_FALSE(okOn(*spouse, "friend.list").contains("wedding"));
        EXPECT_EQ(spouse->send("friend.attend_wedding", {{"couple", std::to_string(couple)}}).at("res_code"), 1);
    }
}

TEST_F(Divorce, ADivorceByTheDeadlinePaysBothSpousesTheirWeddingGifts) {
    const std::int64_t money[] = {moneyOn(device), moneyOn(wife)};
    const std::int64_t fences[] = {fencesOn(device), fencesOn(wife)};
    ok("couple.apply_divorce");
    wait(3 * 24 * 3600);
    EXPECT_EQ(wife.send("couple.cancel_divorce").at("res_code"), 1); // not married any more
    Device* spouses[] = {&device, &wife};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(moneyOn(*spouses[i]), money[i] + kGiftMoney) << i;
        EXPECT_EQ(fencesOn(*spouses[i]), fences[i] + 1) << i;
        EXPECT_TRUE(giftsInBox(*spouses[i]).empty()) << i;
    }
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

std::int64_t moneyIn(const std::filesystem::path& file, int user) {
    return Database(file).number("SELECT num FROM holdings WHERE user = ? AND kind = 4", {user});
}

TEST(CoupleRows, SavingsThatOutlivedAnEarlierDivorceArePaidOnce) {
    SavedWorld world("stranded-savings", "married");
    std::int64_t money = 0;
    {
        Database db(world.file);
        // As an earlier server divorced: the wife's savings stayed, out of reach.
        const int couple = static_cast<int>(db.number("SELECT id FROM couples WHERE husband = 1001 OR wife = 1001"));
        const int spouse = static_cast<int>(
            db.number("SELECT IIF(husband = 1001, wife, husband) FROM couples WHERE id = ?", {couple}));
        db.run("DELETE FROM couples WHERE id = ?", {couple});
        db.run("INSERT OR REPLACE INTO savings VALUES (1001, 12, 180)");
        db.run("INSERT OR REPLACE INTO savings VALUES (?, 5, 70)", {spouse});
        db.run("DELETE FROM seeds WHERE name = 'stranded_savings'");
        money = db.number("SELECT num FROM holdings WHERE user = 1001 AND kind = 4");
    }
    for (int start = 0; start < 2; ++start) {
        { OpenWorld open(world); }
        EXPECT_EQ(moneyIn(world.file, 1001), money + 180) << "start " << start;
        EXPECT_EQ(Database(world.file).number("SELECT COUNT(*) FROM savings"), 0);
    }
}

/// Writes into the married player's world an ended couple of its own, whose room holds pieces of placers that the
/// world never had, and an ended couple of two users who are gone; the step that ends earlier couples is due again.
int editByHand(const std::filesystem::path& file) {
    Database db(file);
    const int couple = static_cast<int>(db.number("SELECT id FROM couples WHERE husband = 1001 OR wife = 1001"));
    db.run("INSERT INTO divorces SELECT id, husband, wife, 0, 1 FROM couples WHERE id = ?", {couple});
    db.run("INSERT INTO divorces SELECT id, wife, husband, 0, 1 FROM couples WHERE id = ?", {couple});
    db.run("DELETE FROM couples WHERE id = ?", {couple});
    for (const int placer : {9999, 0, -5}) {
        db.run("INSERT INTO placements (scene, owner, key, px, item, placer) VALUES (1, ?, ?, 0, 9, ?)",
               {couple, fmt::format("edited{}", placer), placer});
    }
    db.run("INSERT INTO divorces VALUES (987001, 8888, 8889, 0, 1), (987001, 8889, 8888, 0, 1)");
    db.run("INSERT INTO divorces VALUES (987002, 1001, 9998, 500, 0)");
    db.run("INSERT INTO savings VALUES (8888, 5, 50)");
    // A stray piece of the player's own room, placed by nobody.
    db.run("INSERT INTO placements (scene, owner, key, px, item, placer) VALUES (0, 1001, 'stray', -3, 9, 7777)");
    db.run("DELETE FROM seeds WHERE name = 'ended_marriages'");
    return couple;
}

TEST(CoupleRows, AWorldEditedByHandStartsServesAndLogsWhatItLeavesOut) {
    SavedWorld world("edited-world", "married");
    const int couple = editByHand(world.file);
    testing::internal::CaptureStderr();
    {
        OpenWorld open(world);
        // The player's own pieces of the ended room came back.
        for (const int item : {30, 20, 7}) EXPECT_EQ(heldOn(open.device, item), 1) << item;
        // A divorce from someone who is gone is still reported, and confirmed.
        const Json page = okOn(open.device, "user.mypage2");
        EXPECT_EQ(page.at("divorce").at("couple_idx"), 987002);
        EXPECT_EQ(page.at("divorce").at("ex_spouce_name"), "");
        okOn(open.device, "couple.confirm_divorce", {{"couple", "987002"}});
    }
    const std::string log = testing::internal::GetCapturedStderr();
    for (const char* user : {"user 9999,", "user 0,", "user -5,", "user 8888,", "user 7777,"}) {
        EXPECT_NE(log.find(user), std::string::npos) << user << " is not named in:\n" << log;
    }
    Database db(world.file);
    EXPECT_EQ(db.number("SELECT COUNT(*) FROM placements WHERE scene = 1 AND owner = ?", {couple}), 0);
    EXPECT_EQ(db.number("SELECT COUNT(*) FROM placements WHERE key = 'stray'"), 0);
    EXPECT_EQ(db.number("SELECT COUNT(*) FROM savings"), 0);
    EXPECT_EQ(db.number("SELECT COUNT(*) FROM holdings WHERE user NOT IN (SELECT id FROM users)"), 0);
    // And it starts again as well.
    OpenWorld again(world);
    okOn(again.device, "user.return");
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
    const std::int64_t asked = now();
    ASSERT_EQ(code("couple.apply_divorce"), 0);
    const int couple = status().at("couple_idx");
    ASSERT_GT(couple, 0);
    // The spouse whom the server plays agrees within half an hour, which the upkeep before the next command enacts.
    wait(31 * 60);
    const Json refused = device.send("couple.cancel_divorce");
    EXPECT_EQ(refused.at("res_code"), 1) << "no longer married";
    EXPECT_EQ(refused.at("user_param").at("couple_idx"), -1) << "its status is the one it was judged by";
    EXPECT_EQ(refused.at("user_param").at("divorce_dttm"), formatTime(asked + 30 * kMinute))
        << "at the half hour, not at the command after it";
    const Json after = status();
    EXPECT_EQ(after.at("couple_idx"), -1);
    EXPECT_EQ(after.at("divorce_dttm"), refused.at("user_param").at("divorce_dttm")) << "ended once";
}

} // namespace
} // namespace grelo::server
