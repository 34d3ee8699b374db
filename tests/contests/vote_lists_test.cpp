/*
 * Checks the vote lists as plain data, without launching a game. Records read from a reply stay
 * where they are in users and couples, while shownUsers and shownCouples hold indices into them;
 * sorting, dropping and leading work on those index lists. The later tests cover the free
 * functions that decide which cards are shown and which buttons a card gets.
 */
#include <gtest/gtest.h>

#include "game/contests/voting/vote_lists.h"

namespace grelo {
namespace {

// The player's own id as given to the read functions. A user with this id is never taken for the
// partner, even with the same couple_idx.
constexpr int kPlayer = 1001;

/// An entrant reply; `users` and `couples` are JSON arrays.
Json reply(const std::string& users, const std::string& more = "") {
    // The second argument is pasted directly behind the users array, so it must be empty or begin
    // with a comma.
    return Json::parse(R"({"contest": {"id": 201, "name": "賽", "entry_unit": 0, "type": 0}, "ticket": 3,
                           "entry": "true", "ticket_price": 3, "users": )" +
                       users + more + "}");
}

// Follows the indices back to user ids, so that expectations can name users. The checked at()
// makes an index outside users throw.
std::vector<int> shownIds(const VoteLists& lists) {
    std::vector<int> ids;
    for (const int index : lists.shownUsers) ids.push_back(lists.users.at(static_cast<std::size_t>(index)).userId);
    return ids;
}

TEST(VoteListsTest, AVoteOnARecordSurvivesEveryReSort) {
    VoteLists lists;
    // User 2 has no friendship entry, and the entry for 77 matches no entrant, so the sorts below
    // also cover a missing value and a surplus one.
    lists.readEntrants(reply(R"([{"user_id": 1, "last_login_dttm": "2025-05-01 10:00:00"},
                                 {"user_id": 2, "last_login_dttm": "2025-05-03 10:00:00"},
                                 {"user_id": 3, "last_login_dttm": "2025-05-02 10:00:00"}])",
                             R"(, "friendships": [{"user_id": 1, "friendship": 90}, {"user_id": 3, "friendship": 40},
                                                   {"user_id": 77, "friendship": 5}])"),
                       false, kPlayer, -1);
    lists.sort(VoteFilterKind::Friend, SortKind::Login);
    // The latest login leads: 3 May, 2 May, 1 May.
    EXPECT_EQ(shownIds(lists), (std::vector<int>{2, 3, 1}));
    lists.users[0].score += 5; // as a vote reply does, through the record's own index
    lists.sort(VoteFilterKind::Friend, SortKind::Friendship);
    // The highest friendship leads, 90 before 40, and user 2 without a value comes last.
    EXPECT_EQ(shownIds(lists), (std::vector<int>{1, 3, 2}));
    // The first shown index now leads to user 1, the record that got the 5 points while it stood
    // last. Had the sort moved records instead of indices, a vote reply holding an index would hit
    // the wrong user.
    EXPECT_EQ(lists.users.at(static_cast<std::size_t>(lists.shownUsers[0])).score, 5);
    // All and the top list keep the reply's order.
    lists.sort(VoteFilterKind::All, SortKind::Friendship);
    EXPECT_EQ(shownIds(lists), (std::vector<int>{1, 2, 3}));
}

TEST(VoteListsTest, RepliesReadFlagsTheOfferAndThePartner) {
    VoteLists lists;
    lists.readEntrants(reply(R"([{"user_id": 1001, "couple_idx": 7}, {"user_id": 5, "couple_idx": 7},
                                 {"user_id": 6, "couple_idx": -1, "entry": 0}])",
                             R"(, "serious_yell_info": {"score": 10, "price": 5}, "atr": 12)"),
                       false, kPlayer, 7);
    // The player and user 5 share couple_idx 7, the one passed in, so the other of the two is the
    // partner.
    EXPECT_EQ(lists.partnerId, 5);
    EXPECT_TRUE(lists.isEntry);
    EXPECT_TRUE(lists.seriousOffered());
    // Flags come in several forms: the string "true" for the contest's entry, the number 0 here.
    EXPECT_FALSE(lists.users[2].entry);
    EXPECT_EQ(lists.atrNum, 12);

    // An empty offer keeps the last one, a search keeps the sense; {"score": 0} ends the offer.
    lists.readEntrants(reply("[]", R"(, "serious_yell_info": {}, "entry": 1)"), true, kPlayer, 7);
    EXPECT_TRUE(lists.seriousOffered());
    EXPECT_EQ(lists.atrNum, 12);
    EXPECT_TRUE(lists.isEntry);
    // The partner is looked up anew in each reply, and this one lists no users, so the earlier 5
    // must not linger.
    EXPECT_FALSE(lists.partnerId);
    lists.readEntrants(reply("[]", R"(, "serious_yell_info": {"score": 0})"), false, kPlayer, 7);
    EXPECT_FALSE(lists.seriousOffered());
    // This read is not a search and names no atr, so the 12 falls back to 0.
    EXPECT_EQ(lists.atrNum, 0);
}

TEST(VoteListsTest, VoterPagesStayWithinTheServersPages) {
    VoteLists lists;
    lists.page = 4;
    lists.readVoters(Json::parse(R"({"users": [{"user_id": 1}], "total_pages": 3})"));
    // Pages count from 0, so with 3 pages the last is 2 and a page of 4 is pulled back to it. With
    // 0 pages the result must be 0 and not -1.
    EXPECT_EQ(lists.page, 2);
    lists.readVoters(Json::parse(R"({"users": [], "total_pages": 0})"));
    EXPECT_EQ(lists.page, 0);
}

TEST(VoteListsTest, CouplesTakeTheirMembersBestAndLoneliesAreDropped) {
    VoteLists lists;
    // The four couples differ in their members: 3 has two, 9 has none, 8 has one, and the last has
    // no couple_idx at all.
    lists.readEntrants(Json::parse(R"({"contest": {"entry_unit": 1}, "users": [
            {"user_id": 1, "couple_idx": 3, "part": 0, "last_login_dttm": "2025-05-01 10:00:00"},
            {"user_id": 2, "couple_idx": 3, "part": 1, "last_login_dttm": "2025-05-04 10:00:00"},
            {"user_id": 4, "couple_idx": 8, "part": 1}],
            "couples": [{"couple_idx": 3, "score": 10}, {"couple_idx": 9}, {"couple_idx": 8}, {"score": 4}],
            "friendships": [{"user_id": 1, "friendship": 20}, {"user_id": 2, "friendship": 30}]})"),
                       false, kPlayer, -1);
    // The greater of 20 and 30 is taken, not their sum, and likewise the later of the two logins.
    EXPECT_EQ(lists.couples[0].friendship, 30);
    EXPECT_EQ(lists.couples[0].lastLoginDttm, "2025-05-04 10:00:00");
    // Without a score in the reply a couple holds -1, which tells it apart from a real 0.
    EXPECT_EQ(lists.couples[1].score, -1);
    dropLonelyCouples(lists.shownCouples, lists);
    // These are positions in couples, not couple_idx values. Couple 8 stays with its single
    // member; the one nobody belongs to and the one without an index go.
    EXPECT_EQ(lists.shownCouples, (std::vector<int>{0, 2}));
    for (const VoteFilterKind sorted : {VoteFilterKind::Voted, VoteFilterKind::Friend, VoteFilterKind::Mypage}) {
        leadCouple(lists.shownCouples, lists.couples, 8, sorted);
        EXPECT_EQ(lists.shownCouples, (std::vector<int>{0, 2})) << static_cast<int>(sorted);
    }
    // Couple 8 sits at position 2, and under All that position moves to the front. The three
    // filters above must leave the order alone.
    leadCouple(lists.shownCouples, lists.couples, 8, VoteFilterKind::All);
    EXPECT_EQ(lists.shownCouples, (std::vector<int>{2, 0}));
}

TEST(VoteListsTest, CardWindowsByFilter) {
    VoteLists lists;
    lists.page = 1;
    struct Case {
        VoteFilterKind filter;
        ZazazoEntryUnitKind unit;
        int type;
        CardWindow expected;
    };
    using enum VoteFilterKind;
    using enum ZazazoEntryUnitKind;
    // Eleven cards are seen from page 1. Voted with Single pages by 8: it starts at 1 * 8 = 8 and
    // has 11 - 8 = 3 left. Friend with Couple pages by 4 and starts at 4. All with Single stays at
    // the first 8 whatever the page, and the other three show the whole list from 0.
    const Case cases[] = {
        {Voted, Single, 0, {8, 3}},  {All, Single, 0, {0, 8}},    {Mypage, Single, 0, {0, 11}},
        {Upper, Single, 3, {0, 11}}, {Friend, Couple, 0, {4, 4}}, {All, Couple, 0, {0, 11}},
    };
    for (const Case& c : cases) {
        lists.listUnitKind = c.unit;
        lists.zazazoInfo.type = c.type;
        const CardWindow window = cardWindow(lists, c.filter, 11);
        EXPECT_EQ(window.start, c.expected.start) << static_cast<int>(c.filter);
        EXPECT_EQ(window.count, c.expected.count) << static_cast<int>(c.filter);
    }
}

TEST(VoteListsTest, CardButtonsFollowTheRulesOfEachCard) {
    using enum VoteFilterKind;
    const CardContext open{.voteOpen = true, .seriousOffered = true, .ticketNum = 2};
    // Left at its defaults, a user counts as entered; only the voter below is switched off.
    ZazazoEntryUserInfo entrant;
    ZazazoEntryUserInfo voter;
    voter.entry = false;

    const CardButtons other = singleCardButtons(open, entrant, false);
    EXPECT_TRUE(other.vote && other.serious && !other.recover && !other.noEntry && other.count);
    // On the player's own card the plain vote is gone, but the serious yell stays.
    const CardButtons own = singleCardButtons(open, entrant, true);
    EXPECT_FALSE(own.vote || own.recover);
    EXPECT_TRUE(own.serious);

    CardContext empty = open;
    empty.ticketNum = 0;
    // Without tickets the vote gives way to the offer to recover them, though not on the own card,
    // where there was no vote to replace.
    EXPECT_TRUE(singleCardButtons(empty, entrant, false).recover);
    EXPECT_FALSE(singleCardButtons(empty, entrant, true).recover);

    // A voter who has not entered gets nothing to yell for; in a couple contest nobody on the voter list does.
    CardContext voters = open;
    voters.filter = Voter;
    const CardButtons lone = singleCardButtons(voters, voter, false);
    EXPECT_FALSE(lone.vote || lone.serious || lone.recover || lone.count);
    EXPECT_TRUE(lone.noEntry);
    voters.coupleContest = true;
    // Even a user who has entered gets no vote here, as the couple contest alone rules it out on
    // the voter list.
    EXPECT_FALSE(singleCardButtons(voters, entrant, false).vote);
    voters.ticketNum = 0;
    EXPECT_FALSE(singleCardButtons(voters, voter, false).recover);

    CardContext closed = open;
    closed.voteOpen = false;
    // Copied from open and not from voters, so the filter is back at its default. Once voting is
    // closed, even a user who has not entered gets no mark saying so.
    const CardButtons late = singleCardButtons(closed, voter, false);
    EXPECT_FALSE(late.vote || late.serious || late.recover || late.noEntry);
    EXPECT_FALSE(coupleCardButtons(closed, false).vote);

    // The shown score is held between 0 and 9999999, so it never has more than seven digits.
    EXPECT_EQ(shownScore(10000001), 9999999);
    EXPECT_EQ(shownScore(-4), 0);
}

} // namespace
} // namespace grelo
