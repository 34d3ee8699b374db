/*
 * Checks that commands stay cheap however much history a world holds. Most tests save two worlds
 * alike but for the number of rows, write those rows straight into the SQLite files, then open
 * both and compare the work the same commands take, with 2 as the factor allowed. The rows have to
 * be written before a world is opened, and a file is read back here after its server has gone.
 * Replies are checked as well, so that a cheap answer is also a right one. The remaining tests
 * cover what the quick lookups rest on: tallies, pending answers, trimmed history and indexes
 * brought up to date at a start.
 */
#include <gmock/gmock.h>

#include "localserver/core/calendar.h"
#include "localserver/core/database.h"
#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

namespace fs = std::filesystem;

/// The prepared player of every saved world below, a farmer: the neighbours 42, 43, 44 and 77 are among its friends.
constexpr int kPlayer = 1001;
// The neighbour whose card, farm and marks are looked up. The SQL below writes 42 out, so the two
// have to change together.
constexpr int kMarked = 42;

/// Runs `insert` with ?1 counting from 1 to `count`; ?2 is `now`.
void times(Database& db, int count, std::int64_t now, const std::string& insert) {
    // A count of 3 gives the rows 1, 2 and 3. The first SELECT has no condition, so a count of 0
    // would still insert one row.
    const std::string sql = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) " + insert;
    // `now` is bound just where the statement uses it, as SQLite refuses a value for a parameter
    // the statement does not have.
    if (insert.find("?2") == std::string::npos) {
        db.run(sql.c_str(), {count});
    } else {
        db.run(sql.c_str(), {count, now});
    }
}

/// `marks` good marks on the neighbour from other players over the past days, as weeks of play leave them, and the
/// player's own marks to each friend over a month, today's not yet given.
void addMarks(const fs::path& world, int marks, std::int64_t now) {
    Database db(world);
    // Each giver marks at most once a day: i = 19,999 is giver 219999 yesterday, and i = 20,000
    // starts again at giver 200000 the day before. 300,000 marks reach back 16 days.
    times(db, marks, now,
          "INSERT INTO goods SELECT 200000 + i % 20000, 42, ?2 / 86400 - 1 - i / 20000, ?2 - 86400 * (1 + i / 20000) "
          "FROM n");
    // Thirty marks to each friend, dated 1 to 30 days ago. Leaving today free is what lets the
    // test's user.good be accepted.
    for (const int friendId : {42, 43, 44, 77}) {
        db.run(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30) INSERT INTO goods SELECT "
            "?1, ?2, ?3 / 86400 - i, ?3 - 86400 * i FROM n",
            {kPlayer, friendId, now});
    }
}

TEST(LookupCostTest, AFriendListACardAndAMarkCostTheSameBesideANeighbourWithThreeHundredThousandMarks) {
    SavedWorld few("marks-few", "farmer"), many("marks-many", "farmer");
    addMarks(few.file, 30, *few.options.time);
    addMarks(many.file, 300'000, *many.options.time);
    OpenWorld fewOpen(few), manyOpen(many);
    const Fields marked = {{"tuid", std::to_string(kMarked)}};
    expectFewTimesTheWork(fewOpen, manyOpen,
                          {
                              {"friend.list"},
                              {"user.get_contact", marked},
                              {"user.get_profile", marked},
                              // Once a day: the first try gives it.
                              {"user.good", marked, 0, 1},
                          },
                          2);
    const Json card = manyOpen.device.send("user.get_contact", marked).at("user");
    // The 300,000 marks of other players, the player's own 30 from the past month, and the one
    // just given.
    EXPECT_EQ(card.at("good_num"), 300'000 + 31);
    EXPECT_EQ(card.at("avatar_good_status"), 0) << "given today";
    EXPECT_EQ(card.at("avatar_good_dttm"), formatTime(*many.options.time));
}

/// Presents sent to `receivers` players, who have a device each and answer none, long ago.
void addPresentsSent(const fs::path& world, int receivers, std::int64_t now) {
    Database db(world);
    // The receivers are 300001 onwards, in both statements, so that each present goes to a player
    // with a device.
    times(db, receivers, now, "INSERT INTO devices (id, user) SELECT 'receiver' || i, 300000 + i FROM n");
    // The times lie a second apart, from 30 days ago backwards: the last of 20,000 was sent 30
    // days, 5 hours and 33 minutes ago.
    times(db, receivers, now, "INSERT INTO present_log SELECT 1001, 300000 + i, ?2 - 30 * 86400 - i FROM n");
}

TEST(LookupCostTest, EveryCommandOfAPlayerWhoSentPresentsToTwentyThousandPlayersCostsTheSameAsAfterTwo) {
    SavedWorld few("presents-few", "farmer"), many("presents-many", "farmer");
    addPresentsSent(few.file, 2, *few.options.time);
    addPresentsSent(many.file, 20'000, *many.options.time);
    OpenWorld fewOpen(few), manyOpen(many);
    expectFewTimesTheWork(fewOpen, manyOpen,
                          {
                              {"user.return"},
                              {"telop.list"},
                              {"user.mypage2"},
                              {"friend.list"},
                              {"present.list"},
                              {"farm.get_status2", {{"farm", "0"}}},
                              {"user.get_contact", {{"tuid", "42"}}},
                          },
                          2);
}

TEST(LookupCostTest, ANeighbourStillAnswersAPresentOnceAfterItsThoughtAndOnceAFriendAgain) {
    SavedWorld saved("answers", "farmer");
    LocalServer server(saved.options);
    Device device(server.port());
    device.uuid = saved.uuid;
    device.login();
    std::int64_t now = *saved.options.time;
    // Asks the server anew at each call, so it counts the neighbour's gifts as of the time and
    // friendships set just before.
    const auto answers = [&] {
        const Json gifts = device.send("present.list").at("list");
        return std::ranges::count_if(gifts, [](const Json& gift) { return gift.at("sender_user_id") == 42; });
    };
    // The prepared world may already hold gifts from this neighbour, so the checks compare with
    // this count rather than with 0.
    const int before = answers();
    ASSERT_EQ(device.send("present.send", {{"tuid", "42"}, {"id", "1"}, {"kind", "0"}}).at("res_code"), 0);
    // `now` is advanced and handed over in one step, so the waits add up: 29 minutes after the
    // present here, 31 at the next step.
    server.control().setTime(now += 29 * kMinute);
    EXPECT_EQ(answers(), before) << "still thinking";
    ASSERT_EQ(device.send("friend.leave", {{"tuid", "42"}}).at("res_code"), 0);
    server.control().setTime(now += 2 * kMinute);
    EXPECT_EQ(answers(), before) << "no longer a friend";
    // The clock stands still between the last check and this one, so the friendship alone brings
    // the answer: it was held back while they were apart, not dropped.
    server.control().set("friend", {"42", "10"});
    EXPECT_EQ(answers(), before + 1);
    server.control().setTime(now += kHour);
    EXPECT_EQ(answers(), before + 1) << "answered once";
}

/// `yells` yells at the neighbour's farm in the farm contest, from other players over the past days, and the
/// player's own over a month, today's not yet given.
void addYells(const fs::path& world, int yells, std::int64_t now) {
    Database db(world);
    const std::int64_t today = dayOf(now);
    // Spread as the marks are: 20,000 players yell once each day, from yesterday back, so 300,000
    // yells reach back 16 days.
    db.run(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) INSERT INTO contest_yells "
        "SELECT 200000 + i % 20000, 1, 42, ?2 - 1 - i / 20000 FROM n",
        {yells, today});
    // Days 1 to 30 before today, so that none of them counts towards what the player may still
    // yell today.
    db.run(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30) INSERT INTO contest_yells "
        "SELECT ?1, 1, 42, ?2 - i FROM n",
        {kPlayer, today});
}

TEST(LookupCostTest, AVisitAndAYellCostTheSameAtAFarmWithThreeHundredThousandYells) {
    SavedWorld few("yells-few", "farmer"), many("yells-many", "farmer");
    addYells(few.file, 30, *few.options.time);
    addYells(many.file, 300'000, *many.options.time);
    OpenWorld fewOpen(few), manyOpen(many);
    const Fields visit = {{"farm", "0"}, {"ouid", std::to_string(kMarked)}};
    // Without a running contest a visit would not touch the yells, and the comparison below would
    // pass without measuring them.
    ASSERT_TRUE(manyOpen.device.send("farm.get_status2", visit).contains("contest")) << "the contest runs";
    expectFewTimesTheWork(fewOpen, manyOpen,
                          {
                              {"farm.get_status2", visit},
                              {"contest.vote", {{"id", "1"}, {"tid", std::to_string(kMarked)}}},
                          },
                          2);
    // The yells written into the save are all dated before today, so of those this test makes,
    // just the ones sent by the comparison can bear on today's limit.
    EXPECT_EQ(manyOpen.device.send("farm.get_status2", visit).at("contest").at("limit"), 2) << "today's yells";
}

/// `entrants` farms of other players in the farm contest, each with a score below the neighbours' leaders.
void addScoredFarms(const fs::path& world, int entrants) {
    Database db(world);
    // Scores run from 1 to 20: i = 19 scores 20 and i = 20 scores 1. Twenty farms have a score
    // each, while among 100,000 farms 5,000 share each score. The statement has no ?2, so the 0
    // passed as the time goes unused.
    times(db, entrants, 0, "INSERT INTO contest_scores SELECT 1, 300000 + i, 1 + i % 20 FROM n");
}

// Keeps the order of the reply, so comparing two results compares the ranking and not just who is
// in it.
std::vector<int> idsOf(const Json& users) {
    std::vector<int> ids;
    for (const Json& user : users) ids.push_back(user.at("user_id"));
    return ids;
}

TEST(LookupCostTest, TheFarmContestsLeadersCostTheSameAmongAHundredThousandScoredFarms) {
    SavedWorld few("leaders-few", "farmer"), many("leaders-many", "farmer");
    addScoredFarms(few.file, 20);
    addScoredFarms(many.file, 100'000);
    OpenWorld fewOpen(few), manyOpen(many);
    const Fields leaders = {{"disp", "2"}};
    expectFewTimesTheWork(fewOpen, manyOpen, {{"farm.friend_list", leaders}}, 2);
    const std::vector<int> shown = idsOf(manyOpen.device.send("farm.friend_list", leaders).at("users"));
    EXPECT_EQ(shown.size(), 12U);
    // The added farms score below the leaders, so both worlds have to show the same farms in the
    // same order.
    EXPECT_EQ(shown, idsOf(fewOpen.device.send("farm.friend_list", leaders).at("users")));
}

/// The player's entrant in the avatar contest, yelled for by `voters` players, `yells` times in all, as a world saved
/// before the voters were tallied holds them: the next start counts them. The voters logged in one after another, and
/// every third of the first 150 is the player's friend, within the player's bound of friends.
void addVoters(const fs::path& world, int voters, int yells, std::int64_t now) {
    Database db(world);
    // Logins lie a minute apart and repeat after 500 voters: 300001 and 300501 share one, which
    // leaves their order to the id.
    times(db, voters, now,
          "INSERT INTO users (id, name, sex, birthday, shows_birth_year, ap, ap_time, strength, intelligence, "
          "registered, last_login) SELECT 300000 + i, 'v' || i, i % 2, '1990-01-01', 1, 10, ?2, 1, 1, ?2 - 86400, "
          "?2 - 60 * (i % 500) FROM n");
    // Points run from 0 to 60 in tens and repeat, so that ties occur: voters 3 and 24 both have
    // 30. Voter 21 is a friend with 0 points, which has to be told from no friend at all.
    times(db, voters, now,
          "INSERT INTO friendships (user, friend, points, since) SELECT 1001, 300000 + i, i % 7 * 10, ?2 - 86400 "
          "FROM n WHERE i % 3 = 0 AND i <= 150");
    // The yells go round the voters, so 400 among 60 give each 6 or 7, dated today and the two
    // days before.
    db.run(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) INSERT INTO contest_yells "
        "SELECT 300000 + 1 + i % ?2, 201, 1001, ?3 - i % 3 FROM n",
        {yells, voters, dayOf(now)});
    // The tally's entry in `seeds` goes along with its tables, so that the world no longer records
    // its voters as counted.
    db.script(
        "DROP TABLE IF EXISTS contest_voters; DROP TABLE IF EXISTS contest_voter_counts; "
        "DELETE FROM seeds WHERE name = 'contest_voters'");
}

/// Every page of the voters, in turn, with their yells, as the list shows them.
std::vector<std::pair<int, int>> everyVoter(Device& device, int sortKind, int& pages) {
    std::vector<std::pair<int, int>> voters;
    // Ends at the first page without users, one request past the last filled one: 72 voters, 8 to
    // a page, fill pages 0 to 8, and page 9 ends the loop. `pages` keeps the total told by that
    // last reply.
    for (int page = 0;; ++page) {
        const Json reply = device.send(
            "contest.get_voter", {{"id", "201"}, {"p", std::to_string(page)}, {"sort_kind", std::to_string(sortKind)}});
        pages = reply.at("total_pages");
        if (reply.at("users").empty()) return voters;
        for (const Json& user : reply.at("users")) voters.emplace_back(user.at("user_id"), user.at("score"));
    }
}

/// The voters as their yells order them: by last login, or by the player's friendship and then by id.
std::vector<std::pair<int, int>> votersByYells(const fs::path& world, int sortKind) {
    Database db(world);
    std::vector<std::pair<int, int>> voters;
    // Counts the yells themselves and not the tally, so it can check what the server lists. A
    // voter who is no friend sorts as -1, behind a friend with 0 points; equal voters go by id in
    // both orders.
    for (const Json& row :
         db.rows(sortKind == 0 ? "SELECT y.user, COUNT(*) AS yells FROM contest_yells y JOIN users u ON u.id = y.user "
                                 "WHERE y.contest = 201 AND y.entrant = 1001 GROUP BY y.user "
                                 "ORDER BY u.last_login DESC, y.user"
                               : "SELECT y.user, COUNT(*) AS yells FROM contest_yells y LEFT JOIN friendships f ON "
                                 "f.user = 1001 AND f.friend = y.user WHERE y.contest = 201 AND y.entrant = 1001 "
                                 "GROUP BY y.user ORDER BY IFNULL(MAX(f.points), -1) DESC, y.user"))
        voters.emplace_back(row.at("user"), row.at("yells"));
    return voters;
}

TEST(LookupCostTest, AnEntrantsVotersAreListedAsTheirYellsListThemInAWorldSavedBeforeAndAfterALogin) {
    SavedWorld saved("voters-order", "veteran");
    addVoters(saved.file, 60, 400, *saved.options.time);
    // The first round opens a world whose tally has to be made at the start, the second the same
    // world with the tally in place. In between, voter 300030's login moves from 30 minutes ago to
    // now, so an order fixed when the tally was made would fail.
    for (int round = 0; round < 2; ++round) {
        std::vector<std::pair<int, int>> listed[2];
        int pages[2] = {};
        {
            // Closed at the end of this block, before the file is read and changed directly.
            OpenWorld open(saved);
            for (const int kind : {0, 1}) listed[kind] = everyVoter(open.device, kind, pages[kind]);
        }
        for (const int kind : {0, 1}) {
            const auto expected = votersByYells(saved.file, kind);
            EXPECT_EQ(listed[kind], expected) << "sort " << kind << ", round " << round;
            // Eight voters to a page, rounded up.
            EXPECT_EQ(pages[kind], (expected.size() + 7) / 8) << "sort " << kind;
        }
        // A voter who logs in comes first among the players.
        Database(saved.file).run("UPDATE users SET last_login = ? WHERE id = 300030", {*saved.options.time});
    }
}

TEST(LookupCostTest, AnEntrantsVotersCostTheSameBesideAHundredThousandYells) {
    SavedWorld few("voters-few", "veteran"), many("voters-many", "veteran");
    addVoters(few.file, 10, 30, *few.options.time);
    addVoters(many.file, 1000, 100'000, *many.options.time);
    OpenWorld fewOpen(few), manyOpen(many);
    std::vector<CountedRequest> lookups;
    for (const char* kind : {"0", "1"}) {
        // Both pages are full in either world: the small one has 10 added voters and 12
        // neighbours, 22 in all on 3 pages. The replies are thus of equal length and any
        // difference in work comes from the lookup.
        for (const char* page : {"0", "1"})
            lookups.push_back({"contest.get_voter", {{"id", "201"}, {"p", page}, {"sort_kind", kind}}});
    }
    expectFewTimesTheWork(fewOpen, manyOpen, lookups, 2);
    const Json first = manyOpen.device.send("contest.get_voter", {{"id", "201"}, {"p", "0"}, {"sort_kind", "0"}});
    EXPECT_EQ(first.at("total_pages"), (1000 + 12 + 7) / 8) << "the crowd and the neighbours";
    // 100,000 yells going round 1000 voters give each of them exactly 100.
    EXPECT_EQ(first.at("users").at(0).at("score"), 100);
}

// Preparing a player gives back a device's uuid, while friend commands name a user id, so the id
// is asked of the server. The device has to be logged in first.
int userOf(Device& device) {
    return device.send("user.return").at("user_param").at("user_id");
}

TEST(LookupCostTest, TwoAccountsAskingAcceptingAndLeavingKeepABoundedHistory) {
    SavedWorld saved("history");
    // Port 0 stands in until the server below has one; both devices are then replaced.
    Device asker(0), answerer(0);
    int askerId = 0;
    {
        LocalServer server(saved.options);
        asker = Device(server.port());
        answerer = Device(server.port());
        asker.uuid = server.control().preparePlayer("farmer");
        answerer.uuid = server.control().preparePlayer("farmer");
        asker.login();
        answerer.login();
        askerId = userOf(asker);
        const std::string askerTuid = std::to_string(askerId), answererTuid = std::to_string(userOf(answerer));
        // Far more rounds than the 50 lines kept, so the history has to be cut on the way.
        for (int round = 0; round < 120; ++round) {
            ASSERT_EQ(asker.send("friend.request", {{"tuid", answererTuid}}).at("res_code"), 0) << round;
            ASSERT_EQ(answerer.send("friend.reply_request", {{"tuid", askerTuid}, {"reply", "1"}}).at("res_code"), 0)
                << round;
            ASSERT_EQ(asker.send("friend.leave", {{"tuid", answererTuid}}).at("res_code"), 0) << round;
        }
        const Json history = asker.send("notice.list").at("user_history");
        EXPECT_EQ(history.size(), 50U);
    }
    Database db(saved.file);
    // The reply alone could be cut to 50 lines while the table went on growing, so the stored rows
    // are counted too, once the server has closed the file.
    EXPECT_EQ(db.number("SELECT COUNT(*) FROM play_history WHERE user = ?", {askerId}), 50);
}

TEST(LookupCostTest, AWorldSavedBeforeGetsTheIndexesTheTrimmedHistoryAndItsNeighboursAnswers) {
    SavedWorld saved("lookups-upgrade", "farmer");
    const std::int64_t now = *saved.options.time;
    {
        // As the release before wrote it: the indexes it had, every line of history, and a present that a neighbour
        // has not answered.
        Database db(saved.file);
        // Removing the names from `seeds` makes the next start carry out these steps again. The
        // trigger goes before the present is inserted below, so nothing notes that present as
        // unanswered and the start has to find it in present_log.
        db.script(
            "DROP INDEX contest_yells_by_user_contest_day_entrant; DROP INDEX contest_yells_by_contest_entrant_user;"
            "DROP INDEX goods_by_giver_target_day_given; DROP INDEX proposals_by_receiver_status;"
            "DROP INDEX daily_packs_by_user_name; DROP INDEX wedding_notices_by_user_couple;"
            "CREATE INDEX contest_yells_by_user_contest ON contest_yells (user, contest);"
            "CREATE INDEX contest_yells_by_contest_entrant ON contest_yells (contest, entrant);"
            "CREATE INDEX proposals_by_receiver ON proposals (receiver);"
            "CREATE INDEX daily_packs_by_user ON daily_packs (user);"
            "DROP TRIGGER present_log_unanswered; DROP TABLE present_unanswered;"
            "DELETE FROM seeds WHERE name IN ('contest_yells_indexes', 'proposals_index', 'daily_packs_index', "
            "'play_history_trimmed', 'present_unanswered')");
        // One line a second, from `now` - 1 back to `now` - 1000.
        times(db, 1000, now,
              "INSERT INTO play_history (user, about, text, at) SELECT 1001, 42, 'line' || i, ?2 - i FROM n");
        // An hour old, which is past a neighbour's time to think, so the answer is due as soon as
        // the world opens.
        db.run("INSERT INTO present_log VALUES (1001, 43, ?)", {now - kHour});
    }
    {
        OpenWorld open(saved);
        const Json gifts = open.device.send("present.list").at("list");
        EXPECT_TRUE(std::ranges::any_of(gifts, [](const Json& gift) { return gift.at("sender_user_id") == 43; }))
            << "the neighbour answers the present it had";
    }
    Database db(saved.file);
    std::vector<std::string> indexes;
    // SQLite keeps no SQL text for the indexes it makes itself for keys and unique columns, so the
    // last condition leaves those out.
    for (const Json& row :
         db.rows("SELECT name FROM sqlite_schema WHERE type = 'index' AND tbl_name IN ('contest_yells', "
                 "'goods', 'proposals', 'daily_packs', 'wedding_notices') AND sql IS NOT NULL"))
        indexes.push_back(row.at("name"));
    // The match is exact: the older indexes created above have to be gone as well as the new ones
    // present. goods_by_target was not touched and has to remain.
    EXPECT_THAT(indexes, testing::UnorderedElementsAre(
                             "contest_yells_by_user_contest_day_entrant", "contest_yells_by_contest_entrant_user",
                             "goods_by_target", "goods_by_giver_target_day_given", "proposals_by_receiver_status",
                             "daily_packs_by_user_name", "wedding_notices_by_user_couple"));
    EXPECT_EQ(db.number("SELECT COUNT(*) FROM play_history WHERE user = 1001"), 50);
    // The newest 50 of the lines written reach back to `now` - 50. Lines added by the start itself
    // would push out the oldest of these, hence a lower bound and not an equal time.
    EXPECT_GE(db.number("SELECT MIN(at) FROM play_history WHERE user = 1001"), now - 50) << "the newest are kept";
}

} // namespace
} // namespace grelo::server
