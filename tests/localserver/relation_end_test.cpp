/*
 * Tests that ending a friendship or listing a player wins over proposals, requests and wedding
 * invitations that were still open. Two devices play the two sides against one server, and answers
 * are sent after the ending, as a screen loaded earlier would send them. Set-up words act on the
 * player whose device spoke last, so the order of requests before each `set` matters. One test
 * lets a removal and an acceptance race and accepts either winner, provided both replies and the
 * final state agree.
 */
#include <fmt/format.h>

#include <thread>

#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

/// Two players who may marry each other: both at marriage level 10 and close friends. The first plays on `device`.
class EndedRelationTest : public ServerTest {
protected:
    void SetUp() override {
        play("farmer");
        set("klevel 10");
        // Logging in makes this player the last to speak, so the level set next is the second
        // player's, as the one before was the first's.
        other.uuid = server.control().preparePlayer("farmer");
        other.login();
        set("klevel 10");
        one = status().at("user_id");
        two = other.send("user.return").at("user_param").at("user_id");
        befriend();
    }

    /// A set-up goes to whoever spoke last.
    void setForSecond(const std::string& words) {
        // The reply is not needed; the request only makes the second player the last one heard.
        other.send("user.return");
        set(words);
    }
    // Run at the start, and again after a removal, to bring the friendship back to the closeness a
    // proposal needs.
    void befriend() { setForSecond(fmt::format("friend {} 900", one)); }
    static Fields about(int id) { return {{"tuid", std::to_string(id)}}; }
    // `tuid` names the player who proposed, not the one who answers.
    static Fields answer(int proposer, bool yes) {
        return {{"tuid", std::to_string(proposer)}, {"reply", yes ? "1" : "0"}, {"invit", "126"}};
    }
    static int codeOf(const Json& reply) { return reply.at("res_code"); }

    Device other{server.port()};
    int one = 0;
    int two = 0;
};

/// How one of the two ends what stood between them, and how it is undone for the next case.
struct Ending {
    const char* name;
    /// The first player acts, else the second.
    bool byFirst;
    const char* api;
    const char* field;
    // The call that takes the ending back, with the same `field` and target; null where no call
    // does, and the test befriends the two again instead.
    const char* undo;
};

constexpr Ending kEndings[] = {
    {"removal", true, "friend.leave", "tuid", nullptr},
    {"listing by the proposer", true, "blacklist.register", "ouid", "blacklist.unregister"},
    {"listing by the answerer", false, "blacklist.register", "ouid", "blacklist.unregister"},
};

TEST_F(EndedRelationTest, AnEndingStandsAgainstAnAnswerLoadedBefore) {
    // Three endings, each with either player proposing, make six cases on the same two players, so
    // each case has to leave them free to propose again.
    for (const Ending& ending : kEndings) {
        for (const bool firstProposes : {true, false}) {
            SCOPED_TRACE(fmt::format("{}, {} proposes", ending.name, firstProposes ? "the first" : "the second"));
            Device& proposer = firstProposes ? device : other;
            Device& answerer = firstProposes ? other : device;
            const int proposerId = firstProposes ? one : two;
            const int answererId = firstProposes ? two : one;
            ASSERT_EQ(codeOf(proposer.send("friend.propose", about(answererId))), 0);
            // The answerer's list, as the screen loaded it before the ending.
            ASSERT_EQ(answerer.send("friend.proposal_list", {{"p", "0"}}).at("recv").size(), 1u);

            // Who ends it is independent of who proposed, so a removal is tried both by the
            // proposer and by the answerer.
            Device& actor = ending.byFirst ? device : other;
            const std::string target = std::to_string(ending.byFirst ? two : one);
            ASSERT_EQ(codeOf(actor.send(ending.api, {{ending.field, target}})), 0);

            // The answerer's yes and no and the proposer's cancelling all find the proposal gone.
            // The yes comes first, as it is the one that could still marry them.
            EXPECT_EQ(codeOf(answerer.send("friend.reply_proposal", answer(proposerId, true))), 1);
            EXPECT_EQ(codeOf(answerer.send("friend.reply_proposal", answer(proposerId, false))), 1);
            EXPECT_EQ(codeOf(proposer.send("friend.cancel_proposal", about(answererId))), 1);
            EXPECT_EQ(answerer.send("user.return").at("user_param").at("couple_idx"), -1);
            EXPECT_EQ(answerer.send("friend.proposal_list", {{"p", "0"}}).at("recv").size(), 0u);
            EXPECT_FALSE(proposer.send("friend.proposal_list", {{"p", "0"}}).contains("send"));
            // A new proposal is refused in both directions while the ending stands, with 3 rather
            // than the 1 of a proposal that is gone.
            EXPECT_EQ(codeOf(proposer.send("friend.propose", about(answererId))), 3);
            EXPECT_EQ(codeOf(answerer.send("friend.propose", about(proposerId))), 3);
            const Json seen = answerer.send("user.get_profile", about(proposerId)).at("profile");
            EXPECT_EQ(seen.at("recv_proposal_status"), 0);
            if (!ending.undo) EXPECT_EQ(seen.at("friend"), 0) << "the friendship stays ended";

            // Lifting the listing is enough for the next proposal to succeed; after a removal the
            // friendship itself has to be set up anew.
            if (ending.undo) {
                ASSERT_EQ(codeOf(actor.send(ending.undo, {{ending.field, target}})), 0);
            } else {
                befriend();
            }
        }
    }
}

TEST_F(EndedRelationTest, OfARemovalAndAYesAtOnceOneGoesThroughAndTheOtherAnswersForIt) {
    // Which side wins is left to the timing, so several rounds give both outcomes a chance to
    // occur.
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(fmt::format("round {}", round));
        // Each round a fresh pair, as a marriage cannot be raced again.
        Device proposer{server.port()}, answerer{server.port()};
        proposer.uuid = server.control().preparePlayer("farmer");
        proposer.login();
        set("klevel 10");
        const int proposerId = proposer.send("user.return").at("user_param").at("user_id");
        answerer.uuid = server.control().preparePlayer("farmer");
        answerer.login();
        // This has to be the answerer's last request before the set-up below, which would
        // otherwise befriend the wrong player.
        const int answererId = answerer.send("user.return").at("user_param").at("user_id");
        set(fmt::format("friend {} 900", proposerId));
        ASSERT_EQ(codeOf(proposer.send("friend.propose", about(answererId))), 0);

        int left = -1, accepted = -1;
        // Until the join, the proposer's device is used only by this thread and the answerer's
        // only by the main one. `left` is read only after the join.
        std::thread leaving([&] { left = codeOf(proposer.send("friend.leave", about(answererId))); });
        accepted = codeOf(answerer.send("friend.reply_proposal", answer(proposerId, true)));
        leaving.join();

        const Json seen = answerer.send("user.get_profile", about(proposerId)).at("profile");
        // The marriage tells which request came first. If it was the yes, the removal must fail
        // with 2 and the friendship remain; if it was the removal, the yes must fail with 1 and
        // the friendship be gone.
        const bool married = answerer.send("user.return").at("user_param").at("couple_idx") != -1;
        if (married) {
            EXPECT_EQ(accepted, 0);
            EXPECT_EQ(left, 2) << "a spouse cannot be removed";
            EXPECT_EQ(seen.at("friend"), 1);
        } else {
            EXPECT_EQ(left, 0);
            EXPECT_EQ(accepted, 1);
            EXPECT_EQ(seen.at("friend"), 0);
        }
    }
}

TEST_F(EndedRelationTest, TheRemovalTakesBackTheInvitationToTheirWedding) {
    setForSecond("friend 42 900"); // a single neighbour
    set(fmt::format("wedding {} 42", two));
    // The couple's number is kept now, because the list no longer shows the wedding once the
    // invitation is withdrawn, and the test still has to try attending it.
    const Json wedding = ok("friend.list").at("wedding");
    const std::string couple = std::to_string(wedding.at("couple_idx").get<int>());
    ASSERT_EQ(code("friend.leave", about(two)), 0);
    // Still a friend of the bride.
    EXPECT_TRUE(ok("friend.list").contains("wedding"));
    // The invitation rests on friendship with either of the couple, so it goes only when the
    // second of them is removed too.
    ASSERT_EQ(code("friend.leave", about(42)), 0);
    EXPECT_FALSE(ok("friend.list").contains("wedding"));
    EXPECT_EQ(code("friend.attend_wedding", {{"couple", couple}, {"bless", "1"}}), 1);
    // The second player, who is one of the couple, may still attend: the wedding goes on and only
    // the first player's invitation was taken back.
    EXPECT_EQ(codeOf(other.send("friend.attend_wedding", {{"couple", couple}, {"bless", "0"}})), 0);
}

/// One player and what waits for them; the set-ups leave a proposal or request standing beside a listing, as a world
/// kept from before listings forgot them would.
class StandingAgainstListingTest : public ServerTest {
protected:
    void SetUp() override { play("farmer"); }
};

TEST_F(StandingAgainstListingTest, AListingOrAnEndedFriendshipRefusesWhatStillWaits) {
    // `setUps` run in order and the second may be null; `code` is the refusal expected.
    struct Case {
        const char* setUps[2];
        const char* api;
        Fields fields;
        int code;
    };
    // An answer to a proposal is refused with 1, whether a listing or a missing friendship stands
    // against it, and an answer to a friend request with 2, sent singly or as a list.
    const Case cases[] = {
        {{"blocked 42", "proposal_from 42"}, "friend.reply_proposal", {{"tuid", "42"}, {"reply", "1"}}, 1},
        {{"proposal_from 49", nullptr}, "friend.reply_proposal", {{"tuid", "49"}, {"reply", "1"}}, 1}, // a stranger
        {{"blocked 49", "friend_request 49"}, "friend.reply_request", {{"tuid", "49"}, {"reply", "1"}}, 2},
        {{"blocked 49", "friend_request 49"},
         "friend.reply_request_multiple",
         {{"approvalList", "49"}, {"reply", "1"}},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} after {}", c.api, c.setUps[0]));
        for (const char* setUp : c.setUps) {
            if (setUp) set(setUp);
        }
        EXPECT_EQ(code(c.api, c.fields), c.code);
        // The proposals above are answered with a yes, so this shows that the refusal had no
        // effect behind its code.
        EXPECT_EQ(status().at("couple_idx"), -1);
        if (std::string_view(c.setUps[0]).starts_with("blocked")) {
            // The cases share one player, so a listing is lifted before the next. "blocked " is
            // eight characters long, so "blocked 42" leaves "42".
            ok("blacklist.unregister", {{"ouid", std::string(c.setUps[0]).substr(8)}});
        }
    }
}

TEST_F(StandingAgainstListingTest, ListingForgetsARequestEitherWay) {
    set("friend_request 49");
    // One request has come in from 49 and this one goes out to 51, so that the two listings below
    // cover both directions.
    ok("friend.request", {{"tuid", "51"}});
    ok("blacklist.register", {{"ouid", "49"}});
    ok("blacklist.register", {{"ouid", "51"}});
    const Json received = ok("friend.request_list", {{"type", "0"}, {"p", "0"}}).at("request_users");
    EXPECT_TRUE(rowWith(received, "user_id", 49).is_null());
    // Type "1" lists the requests sent, where the one to 51 must be gone; type "0" above lists
    // those received.
    EXPECT_EQ(ok("friend.request_list", {{"type", "1"}, {"p", "0"}}).at("total_results"), 0);
    EXPECT_EQ(code("friend.reply_request", {{"tuid", "49"}, {"reply", "1"}}), 2);
    wait(3600); // long past when 51 would have said yes
    EXPECT_EQ(ok("user.get_contact", {{"tuid", "51"}}).at("user").at("friend"), 0);
}

} // namespace
} // namespace grelo::server
