#include <unistd.h>

#include "localserver/core/database.h"
#include "localserver/modules/accounts.h"
#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

namespace fs = std::filesystem;

/// Players up to `last`, as that many devices could register: each with a device, the later seen last, and married
/// two by two but for one pair in five.
void addPlayers(const fs::path& world, int last) {
    Database db(world);
    db.run(
        "WITH RECURSIVE n(i) AS (SELECT 100001 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "INSERT OR IGNORE INTO users (id, name, folded_name, sex, birthday, shows_birth_year, ap, strength, "
        "intelligence, ap_time, registered, last_login) SELECT i, 'Ｆａｒｍ' || i, 'Farm' || i, i % 2, '2000-01-01', "
        "0, 50, 5, 5, 0, 0, i FROM n",
        {last});
    db.run("INSERT OR IGNORE INTO devices (id, user) SELECT 'device' || id, id FROM users WHERE id > 100000");
    db.run(
        "INSERT OR IGNORE INTO couples (husband, wife, level, married) SELECT id, id + 1, 1, 0 FROM users "
        "WHERE id > 100000 AND id % 2 = 1 AND id % 10 != 9 AND id < ?",
        {last});
}

TEST(WorldGrowthTest, NoRequestGrowsTheSavedWorldByMoreThanAFewKilobytes) {
    SavedWorld saved("growth", "farmer");
    auto& [folder, file, options, uuid] = saved;
    const auto before = fs::file_size(file);

    const std::string huge(1'000'000, 'a');
    const std::vector<std::pair<std::string, Fields>> requests = {
        {"billing.verify", {{"id", "1"}, {"signature", "sandbox"}}},
        {"board.post_topic", {{"ouid", "0"}, {"text", huge}}},
        {"board.post_topic", {{"ouid", "0"}, {"text", std::string(200, 'a')}}},
        {"user.set_comment", {{"comment", huge}, {"color", "1"}}},
        {"help.report", {{"scene", "0"}, {"idx", "1"}, {"reason_text", huge}}},
        {"user.change_name", {{"name", huge}}},
    };
    constexpr int kRounds = 10;
    {
        LocalServer server(options);
        Device device(server.port());
        device.uuid = uuid;
        device.login();
        for (int round = 0; round < kRounds; ++round) {
            for (auto [api, fields] : requests) {
                if (api == "billing.verify") {
                    // A new order id each time, as a store gives.
                    const std::string order = std::to_string(round) + std::string(60'000, '1');
                    fields["data"] = R"({"orderId":")" + order + R"(","productId":"gold_30"})";
                }
                EXPECT_EQ(device.post(api, fields).status, 200) << api;
            }
        }
    }
    const auto grown = fs::file_size(file) - before;
    EXPECT_LT(grown / (kRounds * requests.size()), 4096U) << grown << " bytes";
}

TEST(WorldGrowthTest, ANameCheckOrASearchCostsTheSameAmongTwentyThousandPlayersAsAmongTwoThousand) {
    SavedWorld few("names-few", "farmer"), many("names-many", "farmer");
    addPlayers(few.file, 102000);
    addPlayers(many.file, 120000);
    OpenWorld fewOpen(few), manyOpen(many);
    expectFewTimesTheWork(fewOpen, manyOpen,
                          {
                              {"check_name", {{"name", "新芽"}}, 0, 20},
                              // Nobody is found, so that a search that read every player would.
                              {"friend.search", {{"name", "沒有這個人"}}, 1},
                          },
                          3);
}

/// Scores for every added player in the running harvest ranking and in a contest's, so that each ranking has as
/// many entrants as the world has players, and a friend request from each to the next.
void addPlay(const fs::path& world) {
    Database db(world);
    db.run("INSERT OR IGNORE INTO friend_requests SELECT id, id + 1, 0 FROM users WHERE id > 100000");
    db.run(
        "INSERT OR REPLACE INTO ranking_scores SELECT 11, (SELECT MAX(period) FROM ranking_scores WHERE ranking = 11), "
        "id, 1 + id % 97 FROM users WHERE id > 100000");
    db.run("INSERT OR REPLACE INTO contest_scores SELECT 201, id, 1 + id % 89 FROM users WHERE id > 100000");
}

TEST(WorldGrowthTest, TheFriendSearchAndEveryRankingCostTheSameAmongTenThousandPlayersAsAmongAFewHundred) {
    SavedWorld few("rankings-few", "farmer"), many("rankings-many", "farmer");
    for (const auto& [world, players] : {std::pair{&few, 300}, std::pair{&many, 10000}}) {
        addPlayers(world->file, 100000 + players);
        addPlay(world->file);
    }
    OpenWorld fewOpen(few), manyOpen(many);
    expectFewTimesTheWork(fewOpen, manyOpen,
                          {
                              {"friend.search", {{"name", "沒有這個人"}}, 1},
                              {"friend.search", {{"sex", "1"}}},
                              {"ranking.list"},
                              {"ranking.result_list"},
                              {"ranking.result_list", {{"ouid", "100002"}}},
                              {"ranking.result", {{"rid", "11"}, {"invit", "126"}}},
                              {"ranking.ranking", {{"rid", "11"}, {"disp", "0"}}},
                              {"ranking.ranking", {{"rid", "11"}, {"disp", "1"}}},
                              {"ranking.ranking", {{"rid", "11"}, {"disp", "2"}}},
                              {"ranking.ranking", {{"rid", "12"}, {"disp", "0"}}},
                              {"ranking.ranking", {{"rid", "13"}, {"disp", "1"}}},
                              {"ranking.ranking", {{"rid", "14"}, {"disp", "0"}}},
                              {"ranking.ranking", {{"rid", "14"}, {"disp", "2"}}},
                              {"ranking.ranking", {{"sid", "111"}, {"disp", "0"}}},
                              {"ranking.ranking", {{"sid", "111"}, {"disp", "1"}}},
                          },
                          3);
}

TEST(WorldGrowthTest, KeptPlacesAgreeWithCountingEveryBetterScore) {
    SavedWorld saved("places", "farmer");
    auto& [folder, file, options, uuid] = saved;
    const fs::path world = file;
    addPlayers(world, 102000);
    addPlay(world);
    std::map<int, std::pair<int, std::int64_t>> levels, contest;
    {
        // Many equal scores, and changes and removals across the digits that the places are tallied by.
        Database db(world);
        db.run("UPDATE users SET level = 1 + id * 7 % 40 WHERE id > 100000");
        db.run("UPDATE users SET level = level + 1 WHERE id > 100000 AND id % 5 = 0");
        db.run("UPDATE contest_scores SET score = score * 300 WHERE contest = 201 AND entrant % 3 = 0");
        db.run("DELETE FROM contest_scores WHERE contest = 201 AND entrant % 11 = 0");
        for (int user = 100001; user <= 102000; user += 97) {
            const auto place = [&](const char* sql, const char* better) {
                const std::int64_t score = db.number(sql, {user});
                return std::pair{static_cast<int>(1 + db.number(better, {score})), score};
            };
            levels[user] = place("SELECT level FROM users WHERE id = ?", "SELECT COUNT(*) FROM users WHERE level > ?");
            contest[user] =
                place("SELECT IFNULL(MAX(score), 0) FROM contest_scores WHERE contest = 201 AND entrant = ?",
                      "SELECT COUNT(*) FROM contest_scores WHERE contest = 201 AND score > ?");
        }
    }
    LocalServer server(options);
    Device device(server.port());
    device.uuid = uuid;
    device.login();
    for (const auto& [user, level] : levels) {
        const Json reply = device.send("ranking.result_list", {{"ouid", std::to_string(user)}});
        const auto row = [&](const char* family, int id) {
            for (const Json& entry : reply.at(family))
                if (entry.at("id") == id)
                    return std::pair{entry.at("rank").get<int>(), entry.at("score").get<std::int64_t>()};
            return std::pair{0, std::int64_t{0}};
        };
        EXPECT_EQ(row("regular", 14), level) << user;
        const auto unplaced = std::pair{0, std::int64_t{0}};
        EXPECT_EQ(row("special", 111), contest[user].second > 0 ? contest[user] : unplaced) << user;
    }
    // The top, a place with its neighbours and the circle agree with each other.
    const Json top = device.send("ranking.ranking", {{"rid", "14"}, {"disp", "1"}}).at("result");
    ASSERT_EQ(top.size(), 50U);
    for (std::size_t i = 1; i < top.size(); ++i) {
        const bool tied = top[i].at("score") == top[i - 1].at("score");
        EXPECT_EQ(top[i].at("rank"), tied ? top[i - 1].at("rank").get<int>() : static_cast<int>(i) + 1) << i;
    }
    // The harvest ranking adds the neighbours' play: a player's place among them, counted, is the place in the top.
    const Json harvest = device.send("ranking.ranking", {{"rid", "11"}, {"disp", "1"}});
    for (const Json& row : harvest.at("result")) {
        const int user = row.at("user_id");
        if (user <= 100000) continue;
        const Json reply = device.send("ranking.result_list", {{"ouid", std::to_string(user)}});
        const auto entry = std::ranges::find_if(reply.at("regular"), [](const Json& e) { return e.at("id") == 11; });
        ASSERT_NE(entry, reply.at("regular").end());
        EXPECT_EQ(entry->at("rank"), row.at("rank")) << user;
    }
    const Json own = device.send("ranking.ranking", {{"sid", "111"}, {"disp", "0"}}).at("result");
    for (std::size_t i = 1; i < own.size(); ++i) {
        EXPECT_GE(own[i - 1].at("score"), own[i].at("score"));
        EXPECT_LE(own[i - 1].at("rank"), own[i].at("rank"));
    }
}

TEST(WorldGrowthTest, DevicesWithoutAPlayerAreBoundedPerAddressAndLiveAnHourWhateverOthersMake) {
    ServerOptions options = ServerTest::options();
    options.devicesPerAddress = 4;
    LocalServer server(options);
    auto now = *options.time;
    const std::string prepared = server.control().preparePlayer("new");
    Device newcomer(server.port());
    EXPECT_EQ(newcomer.login().at("res_code"), 0);
    std::vector<Device> others(3, Device(server.port()));
    for (Device& other : others) EXPECT_EQ(other.login().at("res_code"), 0);

    // Past the bound the address is told to try later, and nothing is made or forgotten, however long it goes on.
    server.control().setTime(now += 59 * kMinute);
    for (int i = 0; i < 20; ++i) {
        const Json refused = Device(server.port()).send("issue_uuid");
        EXPECT_EQ(refused.at("res_code"), 1);
        EXPECT_FALSE(refused.contains("uuid"));
    }
    // The newcomer who was typing a name all the while registers, which frees its place.
    EXPECT_EQ(newcomer.send("check_name", {{"name", "新芽"}}).at("res_code"), 0);
    EXPECT_EQ(registerNewcomer(newcomer, "新芽").at("res_code"), 0);
    EXPECT_EQ(newcomer.login().at("registered"), true);
    Device late(server.port());
    EXPECT_EQ(late.login().at("res_code"), 0);

    // Once an hour old the others are forgotten and told to start afresh; the later one and the players are kept.
    server.control().setTime(now += 2 * kMinute);
    Device next(server.port());
    EXPECT_EQ(next.login().at("res_code"), 0);
    for (Device& other : others) EXPECT_EQ(other.login().at("res_code"), kUnknownDevice);
    EXPECT_EQ(late.login().at("res_code"), 0);
    Device player(server.port());
    player.uuid = prepared;
    EXPECT_EQ(player.login().at("registered"), true);
    EXPECT_EQ(newcomer.login().at("registered"), true);
}

TEST(WorldGrowthTest, TheDeviceAMoveLeavesCountsAgainstTheMoversAddressAndLivesAsANewcomersDoes) {
    ServerOptions options = ServerTest::options();
    options.devicesPerAddress = 3;
    LocalServer server(options);
    Device first(server.port());
    first.uuid = server.control().preparePlayer("farmer");
    first.login();
    const auto moveFrom = [&](Device& from) {
        const std::string code = from.send("user.issue_transfer_code").at("code");
        Device to(server.port());
        EXPECT_EQ(to.login().at("res_code"), 0);
        EXPECT_EQ(to.send("transfer", {{"id", "1001"}, {"code", code}}).at("res_code"), 0);
        return to;
    };
    Device second = moveFrom(first);
    Device third = moveFrom(second);
    Device fourth = moveFrom(third);
    // Three devices left behind fill the bound, so that moving an account back and forth grows nothing.
    EXPECT_EQ(Device(server.port()).send("issue_uuid").at("res_code"), 1);
    // Each hears of the move once, and is a newcomer's device after.
    EXPECT_EQ(first.login().at("res_code"), kAccountMoved);
    EXPECT_EQ(first.login().at("res_code"), 0);
    EXPECT_EQ(first.login().at("registered"), false);

    // Forgotten an hour on, each comes back as it was left, and hears of the move again, while its address has room
    // for it: one that it has not is told to try later, nothing made, and comes back once there is.
    server.control().setTime(*options.time + kHour + 1);
    EXPECT_EQ(Device(server.port()).send("issue_uuid").at("res_code"), 0);
    EXPECT_EQ(first.login().at("res_code"), kAccountMoved);
    EXPECT_EQ(second.login().at("res_code"), kAccountMoved);
    EXPECT_EQ(third.login().at("res_code"), 1);
    EXPECT_EQ(Device(server.port()).send("issue_uuid").at("res_code"), 1);
    server.control().setTime(*options.time + 2 * kHour + 2);
    EXPECT_EQ(third.login().at("res_code"), kAccountMoved);
    EXPECT_EQ(third.login().at("registered"), false);
    EXPECT_EQ(fourth.login().at("registered"), true);
}

TEST(WorldGrowthTest, AWorldSavedBeforeDevicesHadAnAgeKeepsItsNewcomersForAnHour) {
    SavedWorld saved("device-ages");
    std::string uuid;
    {
        LocalServer server(saved.options);
        Device newcomer(server.port());
        newcomer.login();
        uuid = newcomer.uuid;
    }
    {
        Database db(saved.file);
        db.run("UPDATE devices SET made = 0, address = ''");
        db.run("DELETE FROM seeds WHERE name = 'device_ages'");
    }
    LocalServer server(saved.options);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Device(server.port()).send("issue_uuid").at("res_code"), 0);
    Device again(server.port());
    again.uuid = uuid;
    EXPECT_EQ(again.login().at("res_code"), 0);
}

} // namespace
} // namespace grelo::server
