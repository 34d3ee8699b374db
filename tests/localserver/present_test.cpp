/*
 * Sends presents from a farmer to neighbours and to a second player, and checks both the answer
 * code and what has moved since. Stock, AP and tickets are put in place with set, a present goes
 * out through the server's command, and the effect is read back with further commands from the
 * sender's or the receiver's side. Time passes only through wait, so the order of sends and waits
 * decides whether the interval to a friend is running. Several tests count on what their earlier
 * sends left behind, so their steps cannot be reordered.
 */
#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

class Presents : public ServerTest {
protected:
    void SetUp() override { play("farmer"); }

    // The request carries a fixed id, and the wanted crop is picked out of the crop list in the
    // reply. A crop without a row counts as 0, so stock can be compared even when none is held.
    std::int64_t heldCrop(Device& who, int id, const char* rank) {
        const Json row = rowWith(who.send("user.get_item", {{"id", "1"}}).at("crop"), "crop_id", id);
        return row.is_null() ? 0 : row.at(rank).get<std::int64_t>();
    }
    // Hands back the whole reply whatever its code, so that refusals can be checked too. With f
    // left at "0" the present is not forced.
    Json send(const std::string& to, const char* id, const char* kind, const char* f = "0") {
        return device.send("present.send", {{"tuid", to}, {"id", id}, {"kind", kind}, {"f", f}});
    }
};

TEST_F(Presents, APresentLeavesTheSenderAndWaitsInTheFriendsGiftBox) {
    set("hold crop_a 4 3");
    // A second player on the same server, needed because only a real device can answer the friend
    // request and open the receiving box. The uuid must be set before login.
    Device other{server.port()};
    other.uuid = server.control().preparePlayer("new");
    other.login();
    // Replies carry user ids as numbers while request fields are strings, hence the conversion.
    const std::string otherId = std::to_string(other.send("user.return").at("user_param").at("user_id").get<int>());
    const std::string ownId = std::to_string(status().at("user_id").get<int>());
    ok("friend.request", {{"tuid", otherId}});
    ASSERT_EQ(other.send("friend.reply_request", {{"tuid", ownId}, {"reply", "1"}}).at("res_code"), 0);
    // Four pieces of crop 3 were put in stock, but the test compares with a reading taken just
    // before the send.
    const std::int64_t before = heldCrop(device, 3, "rank_a_num");

    const Json reply = send(otherId, "3", "10");
    ASSERT_EQ(reply.at("res_code"), 0);
    EXPECT_GE(reply.at("friendship"), 1);
    EXPECT_EQ(reply.at("kexp"), 5);
    EXPECT_EQ(heldCrop(device, 3, "rank_a_num"), before - 1);

    const Json box = other.send("present.list").at("list");
    const Json gift = rowWith(box, "item_id", 3);
    ASSERT_FALSE(gift.is_null());
    EXPECT_EQ(gift.at("item_kind"), 10);
    EXPECT_EQ(gift.at("item_num"), 1);
    EXPECT_EQ(gift.at("sender_user_id"), status().at("user_id"));
}

TEST_F(Presents, InsideTheIntervalOnlyAForcedPresentGoesAndItCostsAp) {
    set("hold crop_a 4 3");
    set("ap 500");
    ASSERT_EQ(send("41", "3", "10").at("res_code"), 0);
    // The same present as before, so the running interval is the one thing that can refuse it.
    EXPECT_EQ(send("41", "3", "10").at("res_code"), 3) << "the interval runs";
    ASSERT_EQ(send("41", "3", "10", "1").at("res_code"), 0);
    // Forcing costs 200 AP: 500 - 200 = 300. The 100 AP set next are therefore too few for
    // another.
    EXPECT_EQ(status().at("ap_now"), 300);
    set("ap 100");
    EXPECT_EQ(send("41", "3", "10", "1").at("res_code"), 6) << "too little AP";
    wait(3600);
    EXPECT_EQ(send("41", "3", "10").at("res_code"), 0) << "free again";
}

TEST_F(Presents, WhatCannotBeGivenIsRefused) {
    set("hold object 1 2");
    const struct {
        const char* to;
        const char* id;
        const char* kind;
        int code;
    } cases[] = {
        {"60", "3", "10", 1},   // not a friend
        {"9999", "3", "10", 1}, // nobody
        {"41", "3", "11", 2},   // none of that rank held
        {"41", "101", "2", 4},  // a body part, never givable
    };
    for (const auto& c : cases) EXPECT_EQ(send(c.to, c.id, c.kind).at("res_code"), c.code) << c.to << " " << c.id;
    ok("user.lock_item", {{"kind", "1"}, {"ids[]", "2"}});
    EXPECT_EQ(send("41", "2", "1").at("res_code"), 4) << "locked";
    // Code -1 answers a request whose fields do not hold up, while the positive codes refuse a
    // well-formed one.
    EXPECT_EQ(code("present.send", {{"tuid", "41"}, {"id", "3"}, {"kind", "5"}}), -1);
}

TEST_F(Presents, SeveralPiecesGoTogetherTheFirstFreeAndTheRestForAp) {
    set("hold crop_a 4 3");
    set("hold crop_b 2 5");
    set("ap 900");
    // With kind 0 each entry is id, count and its own kind: two of crop 3 in rank a (10) and one
    // of crop 5 in rank b (9).
    const Fields crops{{"tuid", "41"}, {"present", "[[3,2,10],[5,1,9]]"}, {"kind", "0"}, {"f", "0"}};
    ASSERT_EQ(device.send("present.send_multiple_repair", crops).at("res_code"), 0);
    // The first of the three pieces is free and the others cost 200 AP each: 900 - 400 = 500.
    EXPECT_EQ(status().at("ap_now"), 500) << "two of the three pieces paid for";
    EXPECT_EQ(heldCrop(device, 3, "rank_a_num"), 2);
    EXPECT_EQ(heldCrop(device, 5, "rank_b_num"), 1);

    const Fields again{{"tuid", "41"}, {"present", "[[3,1,10]]"}, {"kind", "0"}, {"f", "0"}};
    EXPECT_EQ(device.send("present.send_multiple_repair", again).at("res_code"), 3) << "the interval runs now";
    EXPECT_EQ(heldCrop(device, 3, "rank_a_num"), 2) << "nothing moved";
    Fields forced = again;
    forced["f"] = "1";
    ASSERT_EQ(device.send("present.send_multiple_repair", forced).at("res_code"), 0);
    // No piece is free inside the interval, so this single one costs 200: 500 - 200 = 300. It also
    // leaves one piece of crop 3 for the checks below.
    EXPECT_EQ(status().at("ap_now"), 300);

    // One item named twice counts as one.
    EXPECT_EQ(code("present.send_multiple_repair",
                   {{"tuid", "41"}, {"present", "[[3,1,10],[3,1,10]]"}, {"kind", "0"}, {"f", "1"}}),
              2);
    // Either entry alone could be met from the one piece left, but not both together, and the
    // refusal takes nothing.
    EXPECT_EQ(heldCrop(device, 3, "rank_a_num"), 1);

    // One piece too many refuses them all.
    EXPECT_EQ(code("present.send_multiple_repair",
                   {{"tuid", "41"}, {"present", "[[3,1,10],[5,5,9]]"}, {"kind", "0"}, {"f", "1"}}),
              2);
    EXPECT_EQ(heldCrop(device, 3, "rank_a_num"), 1);
    // Under kind 0 an entry needs its third number, so a pair is malformed.
    EXPECT_EQ(code("present.send_multiple_repair", {{"tuid", "41"}, {"present", "[[3,2]]"}, {"kind", "0"}}), -1);
}

TEST_F(Presents, TicketKindsUseATicketEachAndStartNoInterval) {
    set("constant PRESENT_TICKET_SPEC_ENABLE 1");
    set("hold object 1 5");
    set("hold item 2 14");
    // Under a kind other than 0 the entries are pairs of id and count, and the kind field holds
    // for the whole list.
    const Fields three{{"tuid", "41"}, {"present", "[[1,3]]"}, {"kind", "1"}, {"f", "0"}};
    EXPECT_EQ(device.send("present.send_multiple_repair", three).at("res_code"), 7) << "two tickets for three";
    const Fields two{{"tuid", "41"}, {"present", "[[1,2]]"}, {"kind", "1"}, {"f", "0"}};
    ASSERT_EQ(device.send("present.send_multiple_repair", two).at("res_code"), 0);
    EXPECT_EQ(status().at("present_ticket"), 0);
    set("hold crop_a 4 3");
    EXPECT_EQ(send("41", "3", "10").at("res_code"), 0) << "a ticket present leaves the interval alone";
}

TEST_F(Presents, ANeighbourSendsAPresentBackOnTheServersClock) {
    set("hold crop_a 4 3");
    const auto fromNeighbour = [&] {
        int n = 0;
        // The reply is kept in a named value because at() returns a reference, which would dangle
        // in the loop if taken from a temporary.
        const Json box = ok("present.list");
        for (const Json& gift : box.at("list")) n += gift.at("sender_user_id") == 41 ? 1 : 0;
        return n;
    };
    // The box may already hold gifts from 41, so the test looks at the change and not at the
    // total.
    const int before = fromNeighbour();
    ASSERT_EQ(send("41", "3", "10").at("res_code"), 0);
    wait(20 * 60);
    EXPECT_EQ(fromNeighbour(), before) << "it takes its time";
    // The return present is due between 20 and 35 minutes after the send; the check at 50 minutes
    // shows that no second one follows.
    wait(15 * 60);
    EXPECT_EQ(fromNeighbour(), before + 1);
    wait(15 * 60);
    EXPECT_EQ(fromNeighbour(), before + 1) << "once for each present";
}

TEST_F(Presents, TheReleaseStatusCarriesTheOwnersAvatarItemsOnlyWhenReleased) {
    // Neighbours of even ids release their warehouse to friends.
    const Json shown = ok("user.get_warehouse_release_status", {{"tuid", "42"}});
    EXPECT_EQ(shown.at("warehouse_release_status"), 1);
    EXPECT_FALSE(shown.at("avatar_item").empty()) << "a neighbour's clothes are those it wears";
    const Json hidden = ok("user.get_warehouse_release_status", {{"tuid", "41"}});
    EXPECT_EQ(hidden.at("warehouse_release_status"), 0);
    // The key is left out altogether, not sent as an empty list.
    EXPECT_FALSE(hidden.contains("avatar_item"));
    EXPECT_EQ(code("user.get_warehouse_release_status", {{"tuid", "9999"}}), 1);
}

} // namespace
} // namespace grelo::server
