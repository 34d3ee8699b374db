#include <fmt/format.h>

#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

/// The married player: a wife whose husband is a neighbour, three days before their first anniversary.
class CoupleRoomTest : public ServerTest {
protected:
    void SetUp() override { play("married"); }

    Json chat(Fields fields = {}) {
        fields["log"] = "1";
        return ok("couple.chat", std::move(fields));
    }
    int newestIdx() { return chat().at("log").at(0).at("idx"); }
};

TEST_F(CoupleRoomTest, TheLogComesNewestFirstAPageAtATime) {
    const Json first = chat();
    ASSERT_EQ(first.at("log").size(), 20u);
    EXPECT_TRUE(first.at("more").get<bool>());
    EXPECT_EQ(first.at("log_sum"), 36);
    EXPECT_EQ(first.at("users").size(), 2u);
    EXPECT_FALSE(first.at("interior_updated").get<std::string>().empty());
    const int oldest = first.at("log").back().at("idx");
    const Json older = chat({{"first", std::to_string(oldest)}});
    EXPECT_EQ(older.at("log").size(), 16u);
    EXPECT_FALSE(older.at("more").get<bool>());
    EXPECT_LT(older.at("log").at(0).at("idx").get<int>(), oldest);
}

TEST_F(CoupleRoomTest, WritingRefusesEmptyLongAndRepeatedTexts) {
    const auto textError = [this](const std::string& text) {
        const Json reply = device.send("couple.chat", {{"log", "1"}, {"message", text}});
        return reply.at("res_code") == 2 ? reply.at("text_error").get<int>() : 0;
    };
    EXPECT_EQ(textError("\n\n"), 1);
    EXPECT_EQ(textError(std::string(200, 'a')), 2);
    const Json written = chat({{"message", "hi there"}});
    EXPECT_EQ(written.at("log").at(0).at("text"), "hi there");
    EXPECT_EQ(written.at("kexp"), 5);
    EXPECT_EQ(textError("hi there"), 3);
}

TEST_F(CoupleRoomTest, TheSpouseAnswersAfterAWhileAndLikesSome) {
    const int mine = chat({{"message", "hi there"}}).at("log").at(0).at("idx");
    wait(30);
    EXPECT_EQ(newestIdx(), mine);
    wait(90);
    const Json log = chat().at("log");
    EXPECT_EQ(log.at(0).at("idx"), mine + 1);
    EXPECT_NE(log.at(0).at("user_id"), log.at(1).at("user_id"));
    EXPECT_EQ(log.at(1).at("good"), mine % 2);
}

TEST_F(CoupleRoomTest, OnlyTheSpouseMarksGoodAndOnlyTheWriterDeletes) {
    const Json log = chat().at("log");
    int own = 0, theirs = 0;
    for (const Json& row : log) {
        if (row.at("status") != 0) continue;
        (row.at("user_id") == log.at(0).at("user_id") ? theirs : own) = row.at("idx");
    }
    ASSERT_NE(own, 0);
    ASSERT_NE(theirs, 0);
    // The newest line is the husband's; the player is the wife.
    EXPECT_EQ(code("couple.chat", {{"good", std::to_string(own)}}), 6);
    EXPECT_EQ(code("couple.chat", {{"delete", std::to_string(theirs)}}), 5);
    EXPECT_EQ(code("couple.chat", {{"delete", "99999"}}), 4);
    EXPECT_EQ(code("couple.chat", {{"delete", std::to_string(own)}}), 0);
    EXPECT_EQ(rowWith(chat().at("log"), "idx", own).at("status"), 3);
    EXPECT_EQ(code("couple.chat", {{"delete", std::to_string(own)}}), 5);
}

TEST_F(CoupleRoomTest, AnotherCouplesChatIsNeitherReadNorWritten) {
    EXPECT_EQ(code("couple.chat", {{"ouid", "43"}}), 3); // married to 44
    EXPECT_EQ(code("couple.chat", {{"ouid", "43"}, {"message", "hello"}}), 3);
    EXPECT_EQ(code("couple.chat", {{"ouid", "49"}}), 1); // single
}

TEST_F(CoupleRoomTest, TheAnniversaryPresentComesOnTheDayOnce) {
    const Json before = chat().at("anniversary");
    EXPECT_EQ(before.at("next_days"), 3);
    EXPECT_EQ(before.at("type"), 1);
    EXPECT_EQ(before.at("anniversary_year"), 1);
    EXPECT_EQ(code("couple.anniversary_present"), 1);
    wait(3 * 24 * 3600);
    EXPECT_TRUE(chat().at("anniversary").at("present_flag").get<bool>());
    EXPECT_EQ(code("couple.anniversary_present"), 0);
    EXPECT_EQ(code("couple.anniversary_present"), 2);
    EXPECT_FALSE(chat().at("anniversary").at("present_flag").get<bool>());
    EXPECT_EQ(ok("couple.history", {{"p", "0"}}).at("history").at(0).at("user_id"), status().at("user_id"));
}

TEST_F(CoupleRoomTest, TheHistoryIsPagedWithTheWeddingLast) {
    const Json first = ok("couple.history", {{"p", "0"}});
    EXPECT_EQ(first.at("total_pages"), 3);
    EXPECT_EQ(first.at("history").size(), 5u);
    const Json last = ok("couple.history", {{"p", "2"}});
    EXPECT_EQ(last.at("history").back().at("user_id"), -1);
    EXPECT_EQ(last.at("page"), 2);
}

// Two players married to each other read what the other writes, and nobody answers for either.
class CoupleRoomPlayers : public ServerTest {};

TEST_F(CoupleRoomPlayers, TwoGamesChatWithEachOther) {
    play("farmer");
    Device husband{server.port()};
    husband.uuid = server.control().preparePlayer("farmer");
    husband.login();
    const int wifeId = status().at("user_id");
    const int husbandId = husband.send("user.return").at("user_param").at("user_id");
    set(fmt::format("wedding {} {}", husbandId, wifeId));
    ok("couple.chat", {{"log", "1"}, {"message", "晚餐吃什麼？"}});
    wait(600);
    const Json seen = husband.send("couple.chat", {{"log", "1"}});
    ASSERT_EQ(seen.at("log").size(), 1u);
    EXPECT_EQ(seen.at("log").at(0).at("user_id"), wifeId);
    const int idx = seen.at("log").at(0).at("idx");
    EXPECT_EQ(husband.send("couple.chat", {{"good", std::to_string(idx)}}).at("res_code"), 0);
    EXPECT_EQ(ok("couple.chat", {{"log", "1"}}).at("log").at(0).at("good"), 1);

    // A line its writer has taken back still takes the mark, and earns nothing.
    const int taken = ok("couple.chat", {{"log", "1"}, {"message", "算了"}}).at("log").at(0).at("idx");
    ok("couple.chat", {{"delete", std::to_string(taken)}});
    const auto standing = [&husband, wifeId] {
        const Json profile = husband.send("user.get_profile", {{"tuid", std::to_string(wifeId)}}).at("profile");
        return std::pair{profile.at("friendship").get<int>(),
                         husband.send("user.get_profile").at("profile").at("kexp_now").get<int>()};
    };
    const auto before = standing();
    const Json marked = husband.send("couple.chat", {{"good", std::to_string(taken)}});
    EXPECT_EQ(marked.at("res_code"), 0);
    EXPECT_EQ(marked.at("kexp"), 0);
    EXPECT_EQ(marked.at("friendship"), 0);
    EXPECT_FALSE(marked.contains("klevelup"));
    EXPECT_EQ(standing(), before);
    EXPECT_EQ(rowWith(ok("couple.chat", {{"log", "1"}}).at("log"), "idx", taken).at("good"), 1);
    EXPECT_EQ(husband.send("couple.chat", {{"good", std::to_string(taken)}}).at("res_code"), 6);
}

} // namespace
} // namespace grelo::server
