/*
 * Enters contests, buys tickets and votes through commands to a local server, checking the reply
 * codes and the state that follows. play() picks the player, set() alters the world under that
 * player, and ok() or code() sends the command. Steps within a test build on each other, so their
 * order matters.
 */
#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

class ContestEntryTest : public ServerTest {
protected:
    Json entrants(const char* contest) { return ok("contest.get_entrant", {{"id", contest}, {"disp", "4"}}); }
};

// The single contest asks for the flower crown that a prepared outfit wears, and the sense that it brings.
TEST_F(ContestEntryTest, AnEntryMeetsTheConditionsOnceAndPutsThePlayerInTheList) {
    play("farmer");
    EXPECT_EQ(entrants("201").at("entry"), "false");
    ok("contest.entry", {{"id", "201"}});
    const Json after = entrants("201");
    EXPECT_EQ(after.at("entry"), "true");
    // The same fact has two forms: the string "true" on the reply and the number 1 on the player's
    // own row.
    EXPECT_EQ(rowWith(after.at("users"), "user_id", status().at("user_id")).at("entry"), 1);
    EXPECT_EQ(code("contest.entry", {{"id", "201"}}), 3);
}

TEST_F(ContestEntryTest, Refusals) {
    play("new");
    EXPECT_EQ(code("contest.entry", {{"id", "999"}}), 1);
    EXPECT_EQ(code("contest.entry", {{"id", "301"}}), 1); // every room takes part without one
    EXPECT_EQ(code("contest.entry", {{"id", "201"}}), 5); // not wearing the crown
    EXPECT_EQ(code("contest.entry", {{"id", "202"}}), 6); // a couple's contest

    play("farmer");
    set("master avatar_item 1005 add_atr 0");
    EXPECT_EQ(code("contest.entry", {{"id", "201"}}), 4);
    set("avatar_contest 201 over");
    // The changed item from the previous step still stands, yet the answer is now 2, so the end of
    // the contest is checked ahead of the entry conditions.
    EXPECT_EQ(code("contest.entry", {{"id", "201"}}), 2);
}

TEST_F(ContestEntryTest, ATicketIsSoldOnlyOnceNoneAreLeftAndCostsGold) {
    play("farmer");
    EXPECT_EQ(code("contest.buy_ticket", {{"id", "301"}}), 3);
    for (int i = 0; i < 3; ++i) ok("contest.vote", {{"id", "301"}, {"tid", "42"}});
    // The fourth yell at one entrant is refused with 8; the purchase below clears that count, as
    // the next vote reports a limit of 1.
    EXPECT_EQ(code("contest.vote", {{"id", "301"}, {"tid", "42"}}), 8);
    set("contest_tickets 0");
    set("hold gold 2");
    EXPECT_EQ(code("contest.buy_ticket", {{"id", "301"}}), 4);
    set("hold gold 3");
    // Three gold buys one ticket and leaves 0, so the attempt with 2 gold was one short.
    EXPECT_EQ(ok("contest.buy_ticket", {{"id", "301"}}).at("ticket"), 1);
    EXPECT_EQ(status().at("gold"), 0);
    // The day's yells for each entrant start again with it.
    const Json again = ok("contest.vote", {{"id", "301"}, {"tid", "42"}});
    EXPECT_EQ(again.at("ticket"), 0);
    EXPECT_EQ(again.at("limit"), 1);
    EXPECT_EQ(code("contest.buy_ticket", {{"id", "999"}}), 1);
}

TEST_F(ContestEntryTest, AThreadOfAnotherBoardCarriesTheRoomContest) {
    play("farmer");
    ok("board.post_topic", {{"ouid", "41"}, {"text", "幫你的房間加油"}});
    const Json list = ok("board.topic_list", {{"ouid", "41"}});
    const int id = list.at("topics").at(0).at("idx");
    const Json topic = ok("board.topic", {{"topic", std::to_string(id)}});
    EXPECT_EQ(topic.at("contest").at("id"), 301);
    EXPECT_TRUE(topic.contains("serious_yell_info"));
}

} // namespace
} // namespace grelo::server
