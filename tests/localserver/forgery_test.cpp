/*
 * Checks that a logged-in player cannot read, take, delete or settle another's things by sending
 * that player's ids. The set-up leaves the first player with a present, a board topic, a chat
 * message and an uncommitted draw, then logs in a second device as a farmer. The forged commands
 * go first and the owner reads the same things back afterwards, since a refusal code alone would
 * not show that the rows were left as they were.
 */
#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

/// A second player who names the first one's ids in commands of their own.
class Forgery : public ServerTest {
protected:
    void SetUp() override {
        play("married");
        victim = status().at("user_id");
        set("gift money 500");
        gift = ok("present.list", {{"gift", "0"}}).at("list").at(0).at("idx");
        topic = ok("board.post_topic", {{"ouid", std::to_string(victim)}, {"text", "我的農場日記"}}).at("idx");
        message = ok("couple.chat", {{"log", "1"}, {"message", "晚安"}}).at("log").at(0).at("idx");
        set("give money 10000");
        drawn = ok("gacha.exec", {{"pid", "102"}, {"sub", "1"}, {"qty", "1"}}).at("items").size();

        intruder.uuid = server.control().preparePlayer("farmer");
        intruder.login();
    }

    // Returns the bare res_code of the second device, while `ok` and `status` go on speaking for
    // the first.
    int forged(const std::string& api, Fields fields) { return intruder.send(api, std::move(fields)).at("res_code"); }

    Device intruder{server.port()};
    int victim = 0;
    std::int64_t gift = 0, topic = 0, message = 0;
    std::size_t drawn = 0;
};

TEST_F(Forgery, AnotherPlayersThingsAreRefusedAndLeftAsTheyWere) {
    const std::string v = std::to_string(victim);
    EXPECT_EQ(forged("user.get_item", {{"id", "1"}, {"tuid", v}}), 2) << "a warehouse not released to the caller";
    EXPECT_EQ(forged("present.receive", {{"idx", std::to_string(gift)}}), 1) << "another's present";
    EXPECT_EQ(forged("board.delete_topic", {{"topic", std::to_string(topic)}}), 2) << "another's topic";
    EXPECT_EQ(forged("couple.chat", {{"log", "1"}, {"ouid", v}}), 3) << "another couple's chat";
    EXPECT_EQ(forged("couple.chat", {{"delete", std::to_string(message)}}), 1) << "a chat without a couple";
    EXPECT_EQ(forged("gacha.commit", {{"sell", "0"}}), 1) << "another's pending draw";

    // The victim still has it all.
    EXPECT_FALSE(rowWith(ok("present.list", {{"gift", "0"}}).at("list"), "idx", gift).is_null());
    EXPECT_EQ(ok("board.topic", {{"topic", std::to_string(topic)}}).at("topic").at("status"), 0);
    EXPECT_EQ(rowWith(ok("couple.chat", {{"log", "1"}}).at("log"), "idx", message).at("status"), 0);
    // The size noted at the draw must come back whole, or the forged commit has settled part of
    // it.
    EXPECT_EQ(ok("gacha.commit").at("unsold"), static_cast<int>(drawn));
}

} // namespace
} // namespace grelo::server
