/*
 * Reads a player's profile card before and after commands that should change it, and checks the
 * black list and the ranking results alongside. Each reading is a new request, so it shows what
 * the server holds at that moment and not an earlier reply. The set commands stage what would
 * otherwise need another player's action, such as a received proposal or a past divorce.
 */
#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

class Profiles : public ServerTest {
protected:
    void SetUp() override { play("farmer"); }
    // Without a user no tuid is sent, and the server answers with the player's own card.
    Json profile(const std::string& user = "") {
        return ok("user.get_profile", user.empty() ? Fields{} : Fields{{"tuid", user}}).at("profile");
    }
};

TEST_F(Profiles, OwnAndOthersProfilesTellTheRelationAndHideAPrivateYear) {
    const Json own = profile();
    EXPECT_EQ(own["user_id"], 1001);
    EXPECT_EQ(own["friend"], 0);
    EXPECT_EQ(own["black"], 0);
    EXPECT_EQ(own["couple_idx"], -1);

    ok("user.set_birth", {{"bp", "0"}});
    EXPECT_EQ(profile()["birth_public"], 0);
    EXPECT_EQ(profile()["birth_dt"].get<std::string>().size(), 10u) << "the owner always sees the year";
    ok("user.set_birth", {{"bp", "1"}});
    EXPECT_EQ(profile()["birth_public"], 1);
    EXPECT_EQ(code("user.set_birth", {{"bp", "2"}}), -1);

    // The friend field is 0 for a stranger, 1 for a friend and, as the end of this test shows, 2
    // once a request has been sent.
    EXPECT_EQ(profile("41")["friend"], 1);
    EXPECT_GT(profile("41")["friendship"].get<int>(), 0);
    EXPECT_EQ(profile("60")["friend"], 0);
    EXPECT_EQ(profile("60")["friendship"], 0);
    const Json privateBirthday = profile("42"); // every third neighbour keeps the year to themselves
    EXPECT_EQ(privateBirthday["birth_public"], 0);
    // A full date has ten characters, as in 1970-01-01; without the year five are left, as in
    // 01-01.
    EXPECT_EQ(privateBirthday["birth_dt"].get<std::string>().size(), 5u);
    EXPECT_EQ(code("user.get_profile", {{"tuid", "9999"}}), 1);

    ok("friend.request", {{"tuid", "60"}});
    EXPECT_EQ(profile("60")["friend"], 2);
}

TEST_F(Profiles, AGoodMarkShowsOnTheProfileOfItsReceiver) {
    const int before = profile("41")["good_num"];
    // The start of the epoch stands for a mark never given.
    EXPECT_EQ(profile("41")["avatar_good_dttm"], "1970-01-01 00:00:00");
    ok("user.good", {{"tuid", "41"}});
    EXPECT_EQ(profile("41")["good_num"], before + 1);
    EXPECT_NE(profile("41")["avatar_good_dttm"], "1970-01-01 00:00:00");
}

TEST_F(Profiles, APresentStartsTheIntervalOnTheReceiversProfile) {
    // Status 1 means that a present may go to this user, and 0 that the interval is still running.
    EXPECT_EQ(profile("42")["present_status"], 1);
    set("present_sent 42");
    EXPECT_EQ(profile("42")["present_status"], 0);
    EXPECT_NE(profile("42")["present_dttm"], "1970-01-01 00:00:00");
    wait(3600);
    EXPECT_EQ(profile("42")["present_status"], 1);
}

TEST_F(Profiles, StanceAndDivorceCountChangeTheStoredProfile) {
    ok("user.set_kstate", {{"kstate", "11"}});
    EXPECT_EQ(profile()["kstate"], 11);
    EXPECT_EQ(code("user.set_kstate", {{"kstate", "14"}}), -1);

    // Code 1 is for a player with no divorce to take off, code 2 for one with too little gold;
    // neither changes the count.
    EXPECT_EQ(code("user.dec_divorce"), 1);
    set("divorces 2");
    set("hold gold 1");
    EXPECT_EQ(code("user.dec_divorce"), 2);
    EXPECT_EQ(profile()["divorce_num"], 2);
    set("hold gold 5");
    const Json reply = ok("user.dec_divorce");
    // Taking one divorce off costs 2 gold: 5 - 2 = 3.
    EXPECT_EQ(reply["user_param"]["gold"], 3);
    EXPECT_EQ(profile()["divorce_num"], 1);
}

TEST_F(Profiles, ProposalsBothWaysShowOnTheProfile) {
    set("proposal_to 42 declined");
    // A declined proposal keeps showing as 3 until the player closes it, which brings the status
    // back to 0.
    EXPECT_EQ(profile("42")["send_proposal_status"], 3);
    ok("friend.close_proposal", {{"tuid", "42"}});
    EXPECT_EQ(profile("42")["send_proposal_status"], 0);

    set("proposal_from 43");
    EXPECT_EQ(profile("43")["recv_proposal_status"], 1);
    EXPECT_EQ(profile()["proposal_cnt"], 1);
}

TEST_F(Profiles, TheBlackListPagesNewestFirst) {
    const Json empty = ok("blacklist.get", {{"p", "0"}});
    EXPECT_EQ(empty["total_pages"], 0);
    EXPECT_TRUE(empty["list"].empty());

    // The order matters: 51 is registered last, so it must head the first page.
    for (const char* user : {"41", "45", "49", "50", "51"}) ok("blacklist.register", {{"ouid", user}});
    // Code 2 tells of a user already on the list, code 1 of one who cannot be put there, be it
    // oneself or nobody.
    EXPECT_EQ(code("blacklist.register", {{"ouid", "41"}}), 2);
    EXPECT_EQ(code("blacklist.register", {{"ouid", "1001"}}), 1);
    EXPECT_EQ(code("blacklist.register", {{"ouid", "9999"}}), 1);
    EXPECT_EQ(profile("45")["black"], 1);

    const Json first = ok("blacklist.get", {{"p", "0"}});
    EXPECT_EQ(first["total_results"], 5);
    // A page holds four users, so five fill one page and leave one for the second.
    EXPECT_EQ(first["total_pages"], 2);
    EXPECT_EQ(first["list"].size(), 4u);
    EXPECT_EQ(first["list"][0]["user_id"], 51);
    EXPECT_EQ(first["list"][0]["name"], "米粒");
    const Json past = ok("blacklist.get", {{"p", "7"}});
    // Pages count from 0, and a number past the end gives the last page, here 1 with the one
    // remaining user.
    EXPECT_EQ(past["page"], 1);
    EXPECT_EQ(past["list"].size(), 1u);

    EXPECT_EQ(code("friend.request", {{"tuid", "51"}}), 11) << "one may not ask whom one has blocked";

    ok("blacklist.unregister", {{"ouid", "45"}});
    EXPECT_EQ(code("blacklist.unregister", {{"ouid", "45"}}), 2);
    EXPECT_EQ(profile("45")["black"], 0);
    // Four users are left, which fit on one page again.
    EXPECT_EQ(ok("blacklist.get", {{"p", "0"}})["total_pages"], 1);
}

TEST_F(Profiles, RankingResultsAreTheShownUsers) {
    const Json own = ok("ranking.result_list");
    EXPECT_EQ(rowWith(own["regular"], "id", 1001).at("rank"), 12);
    EXPECT_EQ(rowWith(own["regular"], "id", 11).at("status"), 0) << "the running ranking that the player is in";
    EXPECT_EQ(rowWith(own["special"], "id", 1101).at("end"), true);
    const Json other = ok("ranking.result_list", {{"ouid", "41"}});
    // An answer that ignored ouid would repeat the player's own list and fail here.
    EXPECT_NE(other["regular"], own["regular"]);
}

} // namespace
} // namespace grelo::server
