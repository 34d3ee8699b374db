#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

/// A farmer who may propose: marriage level 10 and a close friend in 42, a single neighbour.
class ProposalTest : public ServerTest {
protected:
    void SetUp() override {
        play("farmer");
        set("klevel 10");
        set("friend 42 900");
    }

    int propose(const char* target) { return code("friend.propose", {{"tuid", target}}); }
    int coupleIdx() { return status().at("couple_idx"); }
};

TEST_F(ProposalTest, TheRefusalsNameTheirReason) {
    EXPECT_EQ(propose("9999"), 10);
    EXPECT_EQ(propose("1001"), 12);
    EXPECT_EQ(propose("43"), 6); // married to 44
    EXPECT_EQ(propose("49"), 3); // a stranger
    set("friend 41");
    EXPECT_EQ(propose("41"), 11);
    set("klevel 9");
    EXPECT_EQ(propose("42"), 4);
    set("klevel 10");
    EXPECT_EQ(propose("42"), 0);
    EXPECT_EQ(propose("42"), 7);
    set("friend 41 900");
    EXPECT_EQ(propose("41"), 9);
}

TEST_F(ProposalTest, ACloseNeighbourSaysYesAfterAWhileAndBothGetTheGifts) {
    ASSERT_EQ(propose("42"), 0);
    EXPECT_EQ(code("friend.cancel_proposal", {{"tuid", "42"}}), 0);
    EXPECT_EQ(code("friend.cancel_proposal", {{"tuid", "42"}}), 1);
    ASSERT_EQ(propose("42"), 0);
    wait(60);
    EXPECT_EQ(coupleIdx(), -1);
    wait(30 * 60);
    EXPECT_GE(coupleIdx(), 0);
    EXPECT_TRUE(ok("friend.list").contains("wedding")); // for the proposer to see
    EXPECT_EQ(code("friend.cancel_proposal", {{"tuid", "42"}}), 1);
}

TEST_F(ProposalTest, ANeighbourWhoSaidYesInAdvanceMarriesAtOnceAndTheFriendListPlaysTheWedding) {
    EXPECT_EQ(ok("friend.propose", {{"tuid", "42"}}).at("auto"), false);
    EXPECT_EQ(code("friend.cancel_proposal", {{"tuid", "42"}}), 0);
    set("friend 55 900");
    EXPECT_EQ(ok("user.get_contact", {{"tuid", "55"}}).at("user").at("auto_proposal"), 1);
    const Json reply = ok("friend.propose", {{"tuid", "55"}});
    EXPECT_EQ(reply.at("auto"), true);
    EXPECT_FALSE(reply.at("items").empty());
    EXPECT_GE(coupleIdx(), 0);
    EXPECT_TRUE(ok("friend.list").contains("wedding"));
}

TEST_F(ProposalTest, ANeighbourWhoIsNoCloseFriendSaysNoAndTheOutcomeWaitsToBeSeen) {
    set("friend 41 900");
    ASSERT_EQ(propose("41"), 0);
    set("friend 41 -500"); // the neighbour has cooled since
    wait(3600);
    EXPECT_EQ(coupleIdx(), -1);
    EXPECT_EQ(propose("41"), 11);
    EXPECT_EQ(code("friend.cancel_proposal", {{"tuid", "41"}}), 2);
}

TEST_F(ProposalTest, AcceptingMarriesTheTwoAndDecliningLeavesAnOutcome) {
    set("proposal_from 47"); // married to 48: the acceptance must fail
    EXPECT_EQ(code("friend.reply_proposal", {{"tuid", "47"}, {"reply", "1"}, {"invit", "126"}}), 5);
    EXPECT_EQ(code("friend.reply_proposal", {{"tuid", "47"}, {"reply", "0"}, {"invit", "126"}}), 0);
    EXPECT_EQ(code("friend.reply_proposal", {{"tuid", "47"}, {"reply", "1"}, {"invit", "126"}}), 1);

    set("proposal_from 42");
    const Json reply = ok("friend.reply_proposal", {{"tuid", "42"}, {"reply", "1"}, {"invit", "126"}});
    EXPECT_EQ(reply.at("partner").at("user_id"), 42);
    EXPECT_FALSE(reply.at("items").empty());
    EXPECT_GE(coupleIdx(), 0);
    EXPECT_EQ(propose("46"), 5);
    // The answer showed the wedding, so the friend list does not announce it again.
    EXPECT_FALSE(ok("friend.list").contains("wedding"));
}

// A declined proposal stays until it is closed, and the player may propose to another friend meanwhile.
TEST_F(ProposalTest, TheListShowsTheWaitingProposalBesideADeclinedOneAndClosingThatKeepsIt) {
    set("friend 41 900");
    ASSERT_EQ(propose("41"), 0);
    set("friend 41 -500");
    wait(3600); // 41 says no
    ASSERT_EQ(propose("42"), 0);
    const Json list = ok("friend.proposal_list", {{"p", "0"}});
    EXPECT_EQ(list.at("send").at("user_id"), 42);
    EXPECT_EQ(list.at("send").at("send_proposal_status"), 1);
    EXPECT_EQ(list.at("status").at("send_proposal"), 1) << "what the sent tab shows";
    EXPECT_EQ(code("friend.close_proposal", {{"tuid", "41"}}), 0);
    EXPECT_EQ(code("friend.close_proposal", {{"tuid", "41"}}), 1);
    EXPECT_EQ(code("friend.cancel_proposal", {{"tuid", "42"}}), 0) << "the waiting one stood";
}

TEST_F(ProposalTest, AVeryCloseSingleNeighbourProposesOnce) {
    set("friend 42 900");
    status(); // any command lets the neighbours act
    EXPECT_EQ(propose("42"), 8);
    EXPECT_EQ(code("friend.reply_proposal", {{"tuid", "42"}, {"reply", "0"}, {"invit", "126"}}), 0);
    wait(60);
    EXPECT_EQ(code("friend.reply_proposal", {{"tuid", "42"}, {"reply", "0"}, {"invit", "126"}}), 1);
}

TEST_F(ProposalTest, AProposalLapsesAfterADay) {
    set("proposal_from 42");
    wait(24 * 3600 + 1);
    EXPECT_EQ(code("friend.reply_proposal", {{"tuid", "42"}, {"reply", "1"}, {"invit", "126"}}), 6);
}

TEST_F(ProposalTest, TheNeighboursOwnWeddingEndsTheirProposalsEitherWay) {
    // The groom has proposed to the player, and the player to the bride, before the two marry each other.
    set("proposal_from 77 72");
    set("proposal_to 42 waiting 72");
    const Json before = ok("friend.proposal_list", {{"p", "0"}});
    ASSERT_EQ(before.at("recv").size(), 1u);
    ASSERT_TRUE(before.contains("send"));

    wait(2 * 24 * 3600); // the two neighbours marry two days after the player came
    const Json after = ok("friend.proposal_list", {{"p", "0"}});
    EXPECT_EQ(propose("77"), 6) << "the groom is married";
    EXPECT_TRUE(after.at("recv").empty());
    EXPECT_FALSE(after.contains("send"));
    EXPECT_EQ(code("friend.reply_proposal", {{"tuid", "77"}, {"reply", "1"}, {"invit", "126"}}), 1);
    const Json card = ok("user.get_profile", {{"tuid", "42"}}).at("profile");
    EXPECT_EQ(card.at("send_proposal_status"), 0);
    EXPECT_EQ(card.at("recv_proposal_status"), 0);
    // Nothing of theirs stands in the way of the player's next proposal.
    set("friend 41 900");
    EXPECT_EQ(propose("41"), 0);
}

TEST_F(ProposalTest, AfterADivorceBothMustWaitBeforeProposingAgain) {
    set("proposal_from 42");
    ok("friend.reply_proposal", {{"tuid", "42"}, {"reply", "1"}, {"invit", "126"}});
    const Json never = status().at("divorce_dttm");
    const Json applied = ok("couple.apply_divorce");
    EXPECT_NE(applied.at("divorce_dttm"), "");
    EXPECT_EQ(code("couple.apply_divorce"), 3);
    wait(31 * 60); // the neighbour agrees
    EXPECT_EQ(coupleIdx(), -1);
    EXPECT_NE(status().at("divorce_dttm"), never);
    set("friend 41 900");
    EXPECT_EQ(propose("41"), 14);
    wait(72 * 3600);
    EXPECT_EQ(propose("41"), 0);
}

} // namespace
} // namespace grelo::server
