#include "localserver/core/database.h"
#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

constexpr int kAnHour = 3600;
constexpr int kADay = 24 * kAnHour;

/// The shared neighbours, in a world that lives: many players, for weeks of the server's clock.
class NeighbourBounds : public ServerTest {
protected:
    /// A player of its own device, registered as a newcomer is.
    std::unique_ptr<Device> join(const std::string& preset = "new") {
        auto player = std::make_unique<Device>(server.port());
        player->uuid = server.control().preparePlayer(preset);
        player->login();
        return player;
    }
    /// Runs a set-up for `player`, who sends a command first so that the set-up is theirs.
    void setFor(Device& player, const std::string& words) {
        player.send("user.return");
        set(words);
    }
};

TEST_F(NeighbourBounds, EveryPresentToTheWelcomingNeighboursIsTakenForWeeksAndStillThanked) {
    // Five players send the two neighbours that every newcomer befriends four presents a day, an hour apart, for
    // longer than a gift waits in a box: more than a box holds, and more again once the first are past their time.
    std::vector<std::unique_ptr<Device>> players;
    for (int i = 0; i < 5; ++i) players.push_back(join("farmer"));
    for (int day = 0; day < 32; ++day) {
        for (int round = 0; round < 4; ++round) {
            for (auto& player : players) {
                setFor(*player, "hold crop_a 2 3");
                for (const char* neighbour : {"42", "77"}) {
                    const Json reply = player->send("present.send", {{"tuid", neighbour}, {"id", "3"}, {"kind", "10"}});
                    ASSERT_EQ(reply.at("res_code"), 0) << "day " << day << ", to " << neighbour;
                }
            }
            wait(kAnHour);
        }
        wait(kADay - 4 * kAnHour);
    }
    // They still answer as they did: a present back, half an hour later.
    Device& player = *players.front();
    const Json box = player.send("present.list").at("list");
    for (const int neighbour : {42, 77}) {
        const auto thanks = std::ranges::count_if(box, [&](const Json& gift) {
            return gift.at("sender_user_id") == neighbour && gift.at("text") == "謝謝你的禮物，這是我的一點心意！";
        });
        EXPECT_GT(thanks, 0) << neighbour;
    }
}

TEST_F(NeighbourBounds, EveryNewcomersYesToTheAskingNeighboursIsTaken) {
    // More newcomers than any marriage level gives room for, each answering all three at once.
    for (int i = 0; i < 70; ++i) {
        const auto newcomer = join();
        const Json requests = newcomer->send("friend.request_list", {{"type", "0"}, {"p", "0"}});
        ASSERT_EQ(requests.at("total_results"), 3) << i;
        const Json reply =
            newcomer->send("friend.reply_request_multiple", {{"approvalList", "50,57,66"}, {"reply", "1"}});
        ASSERT_EQ(reply.at("res_code"), 0) << i;
        EXPECT_EQ(reply.at("num"), 3) << i;
    }
}

TEST_F(NeighbourBounds, PlayersWhoAskedANeighbourAndNeverCameBackKeepNobodyFromIt) {
    std::vector<std::unique_ptr<Device>> gone;
    for (int i = 0; i < 100; ++i) {
        gone.push_back(join());
        ASSERT_EQ(gone.back()->send("friend.request", {{"tuid", "41"}}).at("res_code"), 0) << i;
    }
    const auto late = join();
    EXPECT_EQ(late->send("friend.request", {{"tuid", "41"}}).at("res_code"), 7) << "a hundred wait, none answered yet";
    // Past the neighbour's half hour, it has read them, though none of those who asked has come back to see.
    wait(kAnHour);
    EXPECT_EQ(late->send("friend.request", {{"tuid", "41"}}).at("res_code"), 0);
    const Json firsts = gone.front()->send("friend.list").at("friends");
    EXPECT_FALSE(rowWith(firsts, "user_id", 41).is_null()) << "the first who asked was taken on";
}

/// A world that earlier releases kept: a neighbour's gift box full of presents nobody was to open, and ranking prizes
/// owed to the neighbours.
TEST(NeighbourWorld, AStartDeletesWhatAnEarlierReleaseKeptForTheNeighboursOnce) {
    SavedWorld saved("neighbours-kept", "farmer");
    std::int64_t owedToPlayers = 0;
    { OpenWorld world(saved); }
    {
        Database db(saved.file);
        const std::int64_t now = *saved.options.time;
        db.run(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
            "INSERT INTO gifts (user, kind, item, num, message, sent, sender, expiry, kept) "
            "SELECT 42, 10, 3, 1, '', ?1, 1001, ?1 + 2592000, 0 FROM n",
            {now});
        db.run(
            "WITH RECURSIVE n(i) AS (SELECT 41 UNION ALL SELECT i + 1 FROM n WHERE i < 69) "
            "INSERT INTO ranking_prizes SELECT i, 0, 13, ?1 - 604800, ?1, 1, 100, '', '[]' FROM n "
            "UNION ALL SELECT 1001, 0, 13, ?1 - 604800, ?1, 1, 100, '', '[]'",
            {now});
        db.run("DELETE FROM seeds WHERE name IN ('neighbours_gifts', 'neighbours_prizes')");
        owedToPlayers = db.number("SELECT COUNT(*) FROM ranking_prizes WHERE user >= 1001");
    }
    {
        OpenWorld world(saved);
        world.server.control().set("hold", {"crop_a", "1", "3"});
        EXPECT_EQ(world.device.send("present.send", {{"tuid", "42"}, {"id", "3"}, {"kind", "10"}}).at("res_code"), 0);
    }
    Database db(saved.file);
    EXPECT_EQ(db.number("SELECT COUNT(*) FROM gifts WHERE user < 1001"), 0);
    EXPECT_EQ(db.number("SELECT COUNT(*) FROM ranking_prizes WHERE user < 1001"), 0);
    EXPECT_EQ(db.number("SELECT COUNT(*) FROM ranking_prizes WHERE user >= 1001"), owedToPlayers) << "the players'";
}

} // namespace
} // namespace grelo::server
