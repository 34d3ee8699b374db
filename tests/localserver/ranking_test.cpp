/*
 * Follows rankings from the deeds that score, such as harvests and visits, through the standings
 * to the prize of an ended period. Most tests read a score, act or move the clock, and read it
 * again, so they compare differences rather than fixed totals. `ranking.ranking` shows the running
 * period, while `ranking.result` opens an ended one and pays its prize in the same call, so the
 * order of calls decides which week is paid. The saved-world test also edits the database between
 * two starts of the server.
 */
#include <algorithm>

#include "localserver/core/database.h"
#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

class RankingTest : public ServerTest {
protected:
    // The defaults ask for ranking 11, the weekly harvest one. `tab` goes out as `disp`: "0" for
    // the player's own place, "1" for the top, "2" for the friends.
    Json standings(const char* tab, const char* field = "rid", const char* id = "11") {
        return ok("ranking.ranking", {{field, id}, {"disp", tab}});
    }
    // Gives null when the user has no row, so callers that cannot be sure of one test for that
    // first. Couple rankings name their users in other fields and are searched with `rowWith`
    // directly.
    static Json ownRow(const Json& rows, int user) { return rowWith(rows, "user_id", user); }
};

TEST_F(RankingTest, TheTabsShowTheTopThePlayersPlaceAndTheFriends) {
    play("farmer");
    const Json high = standings("1");
    EXPECT_EQ(high.at("error"), 0);
    ASSERT_FALSE(high.at("result").empty());
    EXPECT_EQ(high.at("result")[0].at("rank"), 1);
    EXPECT_GE(high.at("result")[0].at("score"), high.at("result").back().at("score"));
    // The reply carries one entry in `users` for each row of `result`.
    EXPECT_EQ(high.at("users").size(), high.at("result").size());

    const Json own = standings("0");
    EXPECT_EQ(own.at("error"), 0);
    const Json mine = ownRow(own.at("result"), 1001);
    ASSERT_FALSE(mine.is_null());
    EXPECT_LE(own.at("result").size(), 21u);

    const Json circle = standings("2").at("result");
    EXPECT_FALSE(ownRow(circle, 1001).is_null());
    EXPECT_LT(circle.size(), high.at("result").size());
}

TEST_F(RankingTest, AHarvestRaisesThePlayersRegularScore) {
    play("farmer");
    const std::int64_t before = ownRow(standings("0").at("result"), 1001).at("score");
    ok("farm.harvest", {{"farm", "0"}, {"field", "5,6,7"}});
    // Three fields harvested add three points, and they show in the standings at once, before the
    // period ends.
    EXPECT_EQ(ownRow(standings("0").at("result"), 1001).at("score"), before + 3);
}

TEST_F(RankingTest, NeighboursVisitTheirFriendsAndAVisitorCountsOnceADay) {
    play("farmer");
    const Json before = ownRow(standings("0", "rid", "12").at("result"), 1001);
    ASSERT_FALSE(before.is_null()) << "the neighbour friends have dropped in";
    wait(24 * 3600);
    // The player did nothing during the day, so the rise can only come from visits by others.
    EXPECT_GT(ownRow(standings("0", "rid", "12").at("result"), 1001).at("score"), before.at("score"));
    const std::int64_t host = ownRow(standings("1", "rid", "12").at("result"), 77).value("score", 0);
    // Twenty visits by the same player on one day add a single point to the host's score.
    for (int i = 0; i < 20; ++i) ok("farm.get_status2", {{"farm", "0"}, {"ouid", "77"}});
    EXPECT_EQ(ownRow(standings("1", "rid", "12").at("result"), 77).value("score", 0), host + 1);
    wait(24 * 3600);
    // The score is read afresh after the wait, since other visitors may have raised it during the
    // day; only the two visits below are to be measured.
    const std::int64_t nextDay = ownRow(standings("1", "rid", "12").at("result"), 77).value("score", 0);
    ok("farm.get_status2", {{"farm", "0"}, {"ouid", "77"}});
    ok("farm.get_status2", {{"farm", "0"}, {"ouid", "77"}});
    EXPECT_EQ(ownRow(standings("1", "rid", "12").at("result"), 77).value("score", 0), nextDay + 1);
}

TEST_F(RankingTest, CoupleRankingsRankCouplesAndRefuseTheSingleOwnTab) {
    play("farmer");
    // The refusal is told in the reply's own `error`, beside an empty `result`, and the call
    // itself still goes through.
    const Json single = standings("0", "rid", "13");
    EXPECT_EQ(single.at("error"), 3);
    EXPECT_TRUE(single.at("result").empty());
    const Json high = standings("1", "rid", "13");
    EXPECT_EQ(high.at("ranking").at("unit"), 1);
    ASSERT_FALSE(high.at("result").empty());
    EXPECT_TRUE(high.at("result")[0].contains("name_0"));
    EXPECT_TRUE(high.at("result")[0].contains("user_id_1"));

    play("married");
    const Json married = standings("0", "rid", "13");
    EXPECT_EQ(married.at("error"), 0);
    // A couple's row holds two users, and this player is the second of the pair, so the row is
    // found by `user_id_1`.
    const int wife = married.at("user_param").at("user_id");
    EXPECT_FALSE(rowWith(married.at("result"), "user_id_1", wife).is_null());
}

TEST_F(RankingTest, UnknownRankingsAndTabsAreRefused) {
    play("farmer");
    EXPECT_EQ(code("ranking.ranking", {{"rid", "999"}, {"disp", "0"}}), 1);
    // An unknown tab of a known ranking has a code of its own, -1, apart from the 1 for an unknown
    // ranking.
    EXPECT_EQ(code("ranking.ranking", {{"rid", "11"}, {"disp", "7"}}), -1);
    EXPECT_EQ(code("ranking.result", {{"rid", "999"}, {"invit", "126"}}), 1);
}

TEST_F(RankingTest, AnEndedRankingsPrizeIsReceivedOnce) {
    play("farmer");
    const std::int64_t money = status().at("money");
    const Json first = ok("ranking.result", {{"rid", "11"}, {"invit", "126"}});
    const int rank = first.at("result").at("rank");
    ASSERT_GT(rank, 0);
    EXPECT_FALSE(first.at("sns_text").get<std::string>().empty());
    EXPECT_TRUE(standings("0").contains("reward"));
    ASSERT_FALSE(first.at("reward").empty());
    // `receive` is 1 in the reply that pays the prize and 2 once it has been paid.
    EXPECT_EQ(first.at("receive"), 1);
    EXPECT_GT(status().at("money"), money);
    const std::int64_t after = status().at("money");
    const Json again = ok("ranking.result", {{"rid", "11"}, {"invit", "126"}});
    EXPECT_EQ(again.at("receive"), 2);
    // A second opening still shows what the prize was, so `reward` alone does not tell that
    // something was paid; `receive` and the money do.
    EXPECT_EQ(again.at("reward"), first.at("reward"));
    EXPECT_EQ(status().at("money"), after);
    EXPECT_EQ(standings("0").at("reward"), false);
}

TEST_F(RankingTest, ResultsArePublishedWhenAPeriodEnds) {
    play("farmer");
    // Prizes are paid oldest first. Left unopened, this one would be what the call after the wait
    // returns, and its score would not match the harvest below.
    ok("ranking.result", {{"rid", "11"}, {"invit", "126"}}); // the prepared week before
    const Json before = ok("ranking.result_list").at("regular");
    ok("farm.harvest", {{"farm", "0"}, {"field", "5,6,7"}});
    const std::int64_t score = ownRow(standings("0").at("result"), 1001).at("score");
    // Eight days outlast a seven-day period wherever in it the clock stood, so the week of the
    // harvest is surely over.
    wait(8 * 24 * 3600);
    const Json result = ok("ranking.result", {{"rid", "11"}, {"invit", "126"}});
    // The published score is the one the standings last showed, so nothing is lost or added when
    // the period closes.
    EXPECT_EQ(result.at("result").at("score"), score);
    const Json after = ok("ranking.result_list").at("regular");
    EXPECT_EQ(rowWith(after, "id", 11).at("status"), 2);
    EXPECT_EQ(rowWith(after, "id", 11).at("score"), score);
    EXPECT_EQ(rowWith(before, "id", 11).at("status"), 0) << "the running period, before it ended";
    // Flags go out as the client reads them: true or false, never 1 or 0.
    const Json results = ok("ranking.result_list");
    for (const Json& row : results.at("special")) EXPECT_TRUE(row.at("end").is_boolean()) << row;
    const Json list = ok("ranking.list");
    for (const char* family : {"regular", "special", "super"}) {
        for (const Json& row : list.at(family)) {
            EXPECT_TRUE(row.at("reward").is_boolean() && row.at("entried").is_boolean()) << row;
        }
    }
    EXPECT_TRUE(standings("0").at("reward").is_boolean());
}

/// A prize is owed from its period's end until its result is opened, however many periods later: each is paid once,
/// oldest first, under its own period, and the badge shows while one waits.
TEST_F(RankingTest, EveryPeriodsPrizeIsPaidOnceOldestFirstHoweverLateItIsOpened) {
    struct Case {
        const char* name;
        /// Weeks after the first whose crops the player harvests too.
        int laterWeeksPlayed;
    };
    for (const Case& test : {Case{"ranked in week 1, opened in week 3", 0}, Case{"ranked in weeks 1 and 2", 1}}) {
        SCOPED_TRACE(test.name);
        play("farmer");
        // Opens the oldest waiting result and pays it, so each call moves on by one period while
        // any is owed.
        const auto result = [&] { return ok("ranking.result", {{"rid", "11"}, {"invit", "126"}}); };
        const auto badge = [&] { return rowWith(ok("ranking.list").at("regular"), "id", 11).at("reward"); };
        result(); // the prepared week before
        // The starts of the weeks whose prizes are expected, oldest first. The first week needs no
        // harvest here, as the prepared player already has a place in it.
        std::vector<std::string> weeks = {rowWith(ok("ranking.list").at("regular"), "id", 11).at("st_dttm")};
        for (int week = 0; week < test.laterWeeksPlayed; ++week) {
            wait(7 * 24 * 3600);
            weeks.push_back(rowWith(ok("ranking.list").at("regular"), "id", 11).at("st_dttm"));
            set("cell 5 ripe 1");
            ok("farm.harvest", {{"farm", "0"}, {"field", "5"}});
        }
        // Both cases end two weeks and an hour after the first reading. With no later week played
        // the wait is 2 * 7 days and an hour; with one played, 7 days have passed in the loop and
        // 1 * 7 days and an hour remain.
        wait((2 - test.laterWeeksPlayed) * 7 * 24 * 3600 + 3600);
        for (const std::string& week : weeks) {
            // Asked before each opening, so the badge must stay up after the first payment while a
            // second week still waits.
            EXPECT_EQ(badge(), true) << week;
            const std::int64_t money = status().at("money");
            const Json paid = result();
            // The reply must name the period being paid, not the one now running; this is what
            // proves the order.
            EXPECT_EQ(paid.at("ranking").at("st_dttm"), week);
            EXPECT_EQ(paid.at("receive"), 1);
            const int rank = paid.at("result").at("rank");
            // The weekly tiers: 1,000 coins for places 11 to 50.
            ASSERT_GT(rank, 10);
            ASSERT_LE(rank, 50);
            EXPECT_EQ(paid.at("reward"), Json::parse(R"([{"item_kind": 4, "item_id": 0, "item_num": 1000}])"));
            EXPECT_EQ(status().at("money").get<std::int64_t>() - money, 1000);
        }
        EXPECT_EQ(badge(), false) << "nothing is owed";
        EXPECT_EQ(standings("0").at("reward"), false);
        const std::int64_t money = status().at("money");
        const Json last = result();
        // With nothing owed the call still succeeds, so the test asks only that it does not report
        // a payment and that the money stays the same.
        EXPECT_NE(last.at("receive"), 1);
        EXPECT_EQ(status().at("money"), money);
    }
}

/// A player who stays away does not pile up prizes without end: past eight waiting periods of one ranking, the oldest
/// goes to the gift box, named by its period.
TEST_F(RankingTest, AtMostEightPeriodsWaitAndAnOlderOneGoesToTheGiftBoxNamed) {
    play("farmer");
    // The month and the day of "yyyy-MM-dd", and of "M/D" as a gift's text writes them.
    using Day = std::pair<int, int>;
    // Cuts month and day out of the stamp: "2024-04-07" gives "04-07".
    const auto weekStart = [&] {
        const std::string start = rowWith(ok("ranking.list").at("regular"), "id", 11).at("st_dttm");
        return start.substr(5, 5);
    };
    // Turns "04-07" into {4, 7}, so that it can be compared with a gift's "4/7", which has no
    // zeros.
    const auto dayIn = [](const std::string& stamp) {
        return Day{std::stoi(stamp.substr(0, 2)), std::stoi(stamp.substr(3, 2))};
    };
    std::vector<std::string> weeks;
    // Nine weeks are played and none is opened. With the prepared week before them ten prizes come
    // due, two more than may wait, so the two oldest must go to the gift box and weeks[1] to
    // weeks[8] stay owed.
    for (int week = 0; week < 9; ++week) {
        weeks.push_back(weekStart());
        set("cell 5 ripe 1");
        ok("farm.harvest", {{"farm", "0"}, {"field", "5"}});
        wait(7 * 24 * 3600);
    }
    ok("ranking.list");
    std::vector<Day> sent;
    const Json box = ok("present.list", {{"gift", "0"}});
    const std::string name = "「每週收成王」";
    for (const Json& gift : box.at("list")) {
        const std::string text = gift.at("text");
        // The box may hold gifts from elsewhere; only those that open with this ranking's name are
        // counted.
        if (!text.starts_with(name)) continue;
        // "4/7～4/13第1名的獎勵": the first day, without zeros.
        const std::string first = text.substr(name.size(), text.find("～") - name.size());
        const std::size_t slash = first.find('/');
        EXPECT_NE(first[0], '0') << text;
        sent.push_back({std::stoi(first.substr(0, slash)), std::stoi(first.substr(slash + 1))});
    }
    // The prepared week before the first, and the first.
    std::ranges::sort(sent);
    // `unique` drops only equal neighbours, hence the sort before it. Several gifts that name the
    // same period count as one.
    sent.erase(std::ranges::unique(sent).begin(), sent.end());
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_LT(sent[0], dayIn(weeks[0]));
    EXPECT_EQ(sent[1], dayIn(weeks[0]));
    // Starts at 1 because the prize of weeks[0] has already gone to the gift box. The eight left
    // are opened oldest first.
    for (std::size_t week = 1; week < weeks.size(); ++week) {
        const Json paid = ok("ranking.result", {{"rid", "11"}, {"invit", "126"}});
        EXPECT_EQ(paid.at("receive"), 1);
        EXPECT_EQ(paid.at("ranking").at("st_dttm").get<std::string>().substr(5, 5), weeks[week]);
    }
    EXPECT_EQ(rowWith(ok("ranking.list").at("regular"), "id", 11).at("reward"), false);
}

/// A world saved before each period's prize was a row of its own kept one unpaid result of each ranking: the first
/// start makes it owed, and no later start pays it again.
TEST(OlderRankingResults, AnUnpaidResultOfAWorldSavedBeforeIsPaidOnceAfterAnyNumberOfStarts) {
    // The world's file outlives each `OpenWorld` made on it, so the test can start a server on it
    // several times and change it in between.
    SavedWorld saved("older-ranking-results", "farmer");
    std::string week;
    {
        // The inner scope closes the world before the file is opened directly below. Opening the
        // result here leaves a row in `ranking_results`, which the update below then marks as not
        // received.
        OpenWorld world(saved);
        week = world.device.send("ranking.result", {{"rid", "11"}, {"invit", "126"}}).at("ranking").at("st_dttm");
    }
    {
        // As such a world was: the week before written into `ranking_results`, and not received; and the first place
        // of a contest whose results are no longer out, which the game cannot open.
        Database db(saved.file);
        db.script(R"(
            DROP TABLE ranking_prizes;
            DELETE FROM seeds WHERE name = 'ranking_prizes';
            UPDATE ranking_results SET received = 0 WHERE user = 1001 AND contest = 11;)");
        // The row is dated thirty days before the world's saved time, long enough that the
        // contest's results are no longer out.
        db.run("INSERT OR REPLACE INTO ranking_results VALUES (1001, 111, 1, 1, 500, '夏日浴衣穿搭賽', 0, 1, ?)",
               {*saved.options.time - 30 * 24 * 3600});
    }
    // Counts the gifts whose text begins with the contest's name, the only mark by which they are
    // told apart in the box.
    const auto contestGifts = [](Device& device) {
        const Json box = device.send("present.list", {{"gift", "0"}});
        return std::ranges::count_if(box.at("list"), [](const Json& gift) {
            return gift.at("text").get<std::string>().starts_with("「夏日浴衣穿搭賽」");
        });
    };
    std::int64_t paidMoney = 0;
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE(start);
        OpenWorld world(saved);
        // The money is read right before and right after the opening within one start, so the
        // difference is what that opening paid.
        const std::int64_t money = world.device.send("user.return").at("user_param").at("money");
        const Json result = world.device.send("ranking.result", {{"rid", "11"}, {"invit", "126"}});
        EXPECT_EQ(result.at("ranking").at("st_dttm"), week);
        // Only the first start may pay. The later two must find the same week already received,
        // which shows that the older row was not taken over again.
        EXPECT_EQ(result.at("receive"), start == 0 ? 1 : 2);
        const std::int64_t after = world.device.send("user.return").at("user_param").at("money");
        paidMoney += after - money;
        const Json list = world.device.send("ranking.list");
        EXPECT_EQ(rowWith(list.at("regular"), "id", 11).at("reward"), false);
        EXPECT_EQ(rowWith(list.at("special"), "id", 111).at("reward"), false);
        // The count must be 2 after each start; a second delivery would raise it to 4.
        EXPECT_EQ(contestGifts(world.device), 2) << "50 diamonds and the outfit, in the gift box once";
    }
    EXPECT_GT(paidMoney, 0);
}

TEST_F(RankingTest, AHarvestRankingOfAFewCropsRunsAsAnEventThatNamesThemAndCountsOnlyThem) {
    play("farmer");
    // Finds the first running event of kind 50 and gathers the crops that the same reply ties to
    // it by `event_id`.
    const auto rankEvent = [&] {
        const Json reply = ok("data.get_event");
        for (const Json& event : reply.at("events")) {
            if (event.at("kind") != 50) continue;
            std::vector<int> crops;
            for (const Json& crop : reply.at("crops"))
                if (crop.at("event_id") == event.at("id")) crops.push_back(crop.at("crop_id"));
            return std::pair{event, crops};
        }
        // The lambda's return type is deduced, so this has to be the same pair type as above. A
        // null event says that none is running.
        return std::pair{Json(), std::vector<int>{}};
    };
    // Goes forward a day at a time, so the test stops within a day of the event's start and still
    // has most of it ahead. If none comes in 21 days, the assertion below fails.
    for (int day = 0; day < 21 && rankEvent().first.is_null(); ++day) wait(24 * 3600);
    const auto [event, crops] = rankEvent();
    ASSERT_FALSE(event.is_null());
    EXPECT_EQ(crops, (std::vector<int>{1, 10}));
    const Json fair = standings("0", "sid", "114");
    EXPECT_EQ(event.at("st_dttm"), fair.at("ranking").at("st_dttm"));

    const auto score = [&] {
        const Json row = ownRow(standings("0", "sid", "114").at("result"), 1001);
        // A player who has not scored yet has no row, which counts as 0 here.
        return row.is_null() ? 0 : row.at("score").get<std::int64_t>();
    };
    const std::int64_t before = score();
    set("cell 5 ripe 1");
    set("cell 6 ripe 11");
    // Both fields are harvested in one call: field 5 holds crop 1, which the event names, and
    // field 6 crop 11, which it does not. The score must rise by one, not two.
    ok("farm.harvest", {{"farm", "0"}, {"field", "5,6"}});
    EXPECT_EQ(score(), before + 1) << "the watermelon does not count";
    wait(8 * 24 * 3600);
    EXPECT_TRUE(rankEvent().first.is_null());
}

} // namespace
} // namespace grelo::server
