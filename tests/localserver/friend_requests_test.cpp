/*
 * Follows friend requests from sending to approval, refusal, cancelling or an answer by a
 * neighbour, and checks paging, limits, search, advice and proposals on the way. Each test starts
 * as a farmer with requests from 50, 57 and 66 waiting, and several expected lists and counts
 * build on those three. Where a second player is needed, another `Device` logs in to the same
 * server, so both ends of a request can be read.
 */
#include <tuple>

#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

class FriendRequests : public ServerTest {
protected:
    void SetUp() override { play("farmer"); }

    // Type "1" lists the requests sent and "0" those received. Only the first page is read, so at
    // most twenty ids come back; they keep the reply's order, which the tests compare.
    std::vector<int> listed(const char* type) {
        std::vector<int> ids;
        const Json reply = ok("friend.request_list", {{"type", type}, {"p", "0"}});
        for (const Json& row : reply.at("request_users")) ids.push_back(row.at("user_id"));
        return ids;
    }
};

TEST_F(FriendRequests, TwoPlayersBefriendEachOtherThroughTheirLists) {
    Device other{server.port()};
    other.uuid = server.control().preparePlayer("new");
    other.login();
    const int otherId = other.send("user.return").at("user_param").at("user_id");
    const int ownId = status().at("user_id");

    const Json found = ok("friend.search", {{"code", std::to_string(otherId)}}).at("result");
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found[0]["user_id"], otherId);
    ok("friend.request", {{"tuid", std::to_string(otherId)}});
    EXPECT_EQ(listed("1"), std::vector{otherId});
    EXPECT_EQ(ok("friend.request_list", {{"type", "1"}, {"p", "0"}})["status"]["send_friend_request"], 1);

    // Three neighbours greeted the newcomer first, in the same second on this clock: the later request comes first.
    const Json theirs = other.send("friend.request_list", {{"type", "0"}, {"p", "0"}});
    std::vector<int> ids;
    for (const Json& row : theirs.at("request_users")) ids.push_back(row.at("user_id"));
    EXPECT_EQ(ids, (std::vector{ownId, 50, 57, 66}));
    const int before = theirs["status"]["friend_num"];
    const Json approved = other.send("friend.reply_request", {{"tuid", std::to_string(ownId)}, {"reply", "1"}});
    EXPECT_EQ(approved["res_code"], 0);
    EXPECT_EQ(approved["num"], 1);
    EXPECT_EQ(approved["status"]["friend_num"], before + 1);
    // Four requests were waiting and one was approved, so three remain. Approval also has to clear
    // the sender's list and make both players friends, which is why a new request is then refused
    // with 3 from either side.
    EXPECT_EQ(approved["status"]["recv_friend_request"], 3);

    EXPECT_TRUE(listed("1").empty());
    EXPECT_EQ(code("friend.request", {{"tuid", std::to_string(otherId)}}), 3);
    EXPECT_EQ(other.send("friend.request", {{"tuid", std::to_string(ownId)}})["res_code"], 3);
}

TEST_F(FriendRequests, CancellingAndRefusingRemoveTheRow) {
    ok("friend.request", {{"tuid", "60"}});
    EXPECT_EQ(code("friend.request", {{"tuid", "60"}}), 4);
    ok("friend.cancel_request", {{"tuid", "60"}});
    EXPECT_TRUE(listed("1").empty());
    EXPECT_EQ(code("friend.cancel_request", {{"tuid", "60"}}), 2);
    EXPECT_EQ(code("friend.cancel_request", {{"tuid", "999"}}), 1);

    EXPECT_EQ(listed("0"), (std::vector{50, 57, 66}));
    const Json refused = ok("friend.reply_request", {{"tuid", "57"}, {"reply", "0"}});
    EXPECT_EQ(refused["num"], 0);
    EXPECT_EQ(listed("0"), (std::vector{50, 66}));
    EXPECT_EQ(code("friend.reply_request", {{"tuid", "57"}, {"reply", "1"}}), 2);
    // The request of 57 is already gone, which alone would give 2. The answer -1 shows that a
    // reply other than 0 or 1 is turned down before the request is looked for.
    EXPECT_EQ(code("friend.reply_request", {{"tuid", "57"}, {"reply", "2"}}), -1);
}

TEST_F(FriendRequests, ABulkApprovalTakesWhomItCan) {
    const Json reply = ok("friend.reply_request_multiple", {{"approvalList", "66,57,61"}, {"reply", "1"}});
    // 66 and 57 have requests waiting and 61 has none, so two are approved and only 50 is left. An
    // id that cannot be approved does not spoil the rest, but a list with nobody to approve is
    // refused with 2.
    EXPECT_EQ(reply["num"], 2);
    EXPECT_EQ(reply["status"]["recv_friend_request"], 1);
    EXPECT_EQ(code("friend.reply_request_multiple", {{"approvalList", "61"}, {"reply", "1"}}), 2);
    EXPECT_EQ(code("friend.request", {{"tuid", "66"}}), 3);
}

TEST_F(FriendRequests, NeighboursAnswerOnTheServersClockAndEveryFourthRefuses) {
    const Json reply = ok("friend.request_multiple", {{"applicationList", "60,61,62,41"}});
    EXPECT_EQ(reply["num"], 3); // 41 is a friend already
    wait(29 * 60);
    EXPECT_EQ(listed("1"), (std::vector{62, 61, 60})); // asked in that order, in one second
    wait(60);
    EXPECT_TRUE(listed("1").empty());
    EXPECT_EQ(code("friend.request", {{"tuid", "61"}}), 3);
    EXPECT_EQ(code("friend.request", {{"tuid", "62"}}), 3);
    // All three requests lapse after 29 + 1 = 30 minutes, but with different outcomes: 61 and 62
    // have become friends, hence 3, while 60 refused and can be asked again.
    EXPECT_EQ(code("friend.request", {{"tuid", "60"}}), 0);
}

TEST_F(FriendRequests, RequestListsComeInPagesOfTwenty) {
    for (int id = 41; id < 70; ++id) set("friend_request " + std::to_string(id));
    const Json first = ok("friend.request_list", {{"type", "0"}, {"p", "0"}});
    EXPECT_EQ(first["total_pages"], 2);
    EXPECT_EQ(first["request_users"].size(), 20U);
    const Json second = ok("friend.request_list", {{"type", "0"}, {"p", "1"}});
    EXPECT_EQ(second["page"], 1);
    EXPECT_EQ(second["total_results"], first["total_results"]);
    // The total is not written out, since the loop's ids include some that were waiting already.
    // Two pages only need it to be between 21 and 40, with the second holding what the first
    // twenty leave.
    EXPECT_EQ(second["request_users"].size() + 20, first["total_results"].get<std::size_t>());
    EXPECT_EQ(first["request_users"][0].count("friend_num"), 1U);
}

TEST_F(FriendRequests, APopularPlayerHasAHundredRequestsWaitingAtMost) {
    const std::string own = std::to_string(status().at("user_id").get<int>());
    auto waiting = static_cast<int>(listed("0").size());
    int refusal = 0;
    // Starting from three, 97 newcomers are accepted and the next is refused, which ends the loop
    // at 100. The bound on `waiting` stops it at 101 if no refusal comes, so a lost limit fails
    // the test instead of running on.
    while (refusal == 0 && waiting <= 100) {
        Device other{server.port()};
        other.uuid = server.control().preparePlayer("new");
        other.login();
        refusal = other.send("friend.request", {{"tuid", own}}).at("res_code");
        if (refusal == 0) ++waiting;
    }
    EXPECT_EQ(waiting, 100);
    EXPECT_EQ(refusal, 7); // as when the list is full
    // Pages count from 0, so "4" is the fifth and last of 100 / 20 = 5. The page after it is empty
    // but still answered with success, whereas a number as far off as 100000 is refused.
    const Json last = ok("friend.request_list", {{"type", "0"}, {"p", "4"}});
    EXPECT_EQ(last["total_results"], 100);
    EXPECT_EQ(last["total_pages"], 5);
    EXPECT_EQ(last["request_users"].size(), 20U);
    EXPECT_TRUE(ok("friend.request_list", {{"type", "0"}, {"p", "5"}})["request_users"].empty());
    EXPECT_EQ(code("friend.request_list", {{"type", "0"}, {"p", "100000"}}), -1);
}

TEST_F(FriendRequests, NoMarriageLevelMakesRoomForMoreThanThreeHundredFriends) {
    for (const auto& [grade, level, most] :
         {std::tuple{"0", "12", 75}, {"5", "12", 155}, {"0", "999", 300}, {"5", "999", 300}}) {
        set(std::string("friend_space ") + grade);
        set(std::string("klevel ") + level);
        const Json friends = ok("friend.request_list", {{"type", "0"}, {"p", "0"}})["status"];
        // At level 12, grade 5 gives 80 places more than grade 0 (155 against 75). At level 999
        // both grades end at 300, so the limit applies to the sum of the two fields and not to one
        // of them.
        EXPECT_EQ(friends["friend_cap"].get<int>() + friends["friend_pow"].get<int>(), most) << grade << " " << level;
    }
}

TEST_F(FriendRequests, SearchByConditionsNameCommentOrCode) {
    struct Case {
        Fields conditions;
        std::vector<int> expected;
    };
    set("greeting 54 3 只想找人聊天");
    // The greeting set above gives 54 the state 3 and the text that two of these cases look for.
    // The expected ids are compared in order, and the level is accepted with spaces and a plus
    // sign around it.
    const Case cases[] = {
        {{{"sex", "0"}, {"married", "1"}}, {52, 58, 62}}, // married men who are not friends yet, latest seen first
        {{{"name", "小"}}, {54, 63}},
        {{{"comment", "聊天"}}, {54}},
        {{{"kstate", "3"}, {"sex", "0"}}, {54}},
        {{{"level", " +60 "}, {"sex", "0"}}, {58, 64}},
        {{{"code", "43"}}, {43}}, // a friend is found by code
    };
    for (const Case& c : cases) {
        std::vector<int> ids;
        // Sent without `ok`, and with an empty array as the default, so that a search that finds
        // nobody shows up as a mismatch naming its conditions.
        const Json reply = device.send("friend.search", c.conditions);
        for (const Json& row : reply.value("result", Json::array())) ids.push_back(row.at("user_id"));
        EXPECT_EQ(ids, c.expected) << Json(c.conditions).dump();
    }
    EXPECT_EQ(code("friend.search", {{"code", "1001"}}), 1);
    EXPECT_EQ(code("friend.search", {{"code", "4x"}}), 1);
    EXPECT_EQ(code("friend.search", {{"name", "沒有這個人"}}), 1);
    // A malformed level gives -1, unlike a malformed code, which counts as finding nobody and
    // gives 1.
    EXPECT_EQ(code("friend.search", {{"level", "12a"}}), -1);
}

TEST_F(FriendRequests, AdviceNamesEachSingleFriendOfTheOtherSexOnce) {
    EXPECT_EQ(ok("friend.check_advice", {{"tuid", "41"}})["advice"]["user_id"], 77);
    // 77 was already named in the advice on 41, so asking about 77 succeeds but leaves the
    // `advice` key out.
    EXPECT_FALSE(ok("friend.check_advice", {{"tuid", "77"}}).contains("advice"));
    EXPECT_EQ(code("friend.check_advice", {{"tuid", "60"}}), 1);
}

TEST_F(FriendRequests, ProposalsSentAndReceivedWithTheirDeadlines) {
    set("proposal_from 41 5");
    set("proposal_to 77 waiting 2");
    const Json list = ok("friend.proposal_list", {{"p", "0"}});
    ASSERT_EQ(list["recv"].size(), 1U);
    EXPECT_EQ(list["recv"][0]["user_id"], 41);
    EXPECT_TRUE(list["recv"][0]["recv_proposal_expiry"].get<std::string>().ends_with(" 15:00:00"));
    EXPECT_EQ(list["send"]["user_id"], 77);
    EXPECT_EQ(list["status"]["recv_proposal"], 1);
    EXPECT_EQ(list["status"]["send_proposal"], 1);
    EXPECT_EQ(code("friend.close_proposal", {{"tuid", "77"}}), 2);

    wait(2 * 3600);
    // The two hours end the wait of the sent proposal, and its status becomes 4. Only then can it
    // be closed: while it was waiting the same command gave 2. The proposal received from 41
    // cannot be closed this way and gives 1.
    EXPECT_EQ(ok("friend.proposal_list", {{"p", "0"}})["send"]["send_proposal_status"], 4);
    EXPECT_EQ(code("friend.close_proposal", {{"tuid", "41"}}), 1);
    ok("friend.close_proposal", {{"tuid", "77"}});
    EXPECT_FALSE(ok("friend.proposal_list", {{"p", "0"}}).contains("send"));
}

} // namespace
} // namespace grelo::server
