/*
 * Exercises the chat, anniversary and history of a married couple, first with a neighbour as the
 * spouse and then with two real players. The later tests build worlds with long chats by writing
 * rows straight into the saved database, start a server on them and count the work or the rows
 * left after each command. They hold the server to two promises: a long chat costs about what a
 * short one does, and the chat of a divorced couple is removed in batches of 250 lines, one batch
 * a command.
 */
#include <fmt/format.h>

#include <cstdlib>
#include <limits>
#include <optional>

#include "localserver/core/database.h"
#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

/// The married player: a wife whose husband is a neighbour, three days before their first anniversary.
class CoupleRoomTest : public ServerTest {
protected:
    void SetUp() override { play("married"); }

    // Takes the fields by value because it adds the request for the log to them; a test that
    // expects a refusal uses code() or device.send() instead, since this goes through ok().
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
    // The prepared chat has 36 lines, so a page of 20 leaves 16. The cursor is exclusive: the line
    // named by "first" is not sent again.
    EXPECT_EQ(older.at("log").size(), 16u);
    EXPECT_FALSE(older.at("more").get<bool>());
    EXPECT_LT(older.at("log").at(0).at("idx").get<int>(), oldest);
}

TEST_F(CoupleRoomTest, WritingRefusesEmptyLongAndRepeatedTexts) {
    // Gives the text_error of a reply refused with code 2, and 0 for any other reply, so an
    // accepted text shows up as 0 in a failed expectation.
    const auto textError = [this](const std::string& text) {
        const Json reply = device.send("couple.chat", {{"log", "1"}, {"message", text}});
        return reply.at("res_code") == 2 ? reply.at("text_error").get<int>() : 0;
    };
    EXPECT_EQ(textError("\n\n"), 1);
    EXPECT_EQ(textError(std::string(200, 'a')), 2);
    const Json written = chat({{"message", "hi there"}});
    EXPECT_EQ(written.at("log").at(0).at("text"), "hi there");
    EXPECT_EQ(written.at("kexp"), 5);
    // The same text was accepted just above, so this refusal comes from the repetition alone.
    EXPECT_EQ(textError("hi there"), 3);
}

TEST_F(CoupleRoomTest, TheSpouseAnswersAfterAWhileAndLikesSome) {
    const int mine = chat({{"message", "hi there"}}).at("log").at(0).at("idx");
    wait(30);
    // After 30 seconds the player's line is still the newest; the answer is expected by 120
    // seconds, the sum of both waits.
    EXPECT_EQ(newestIdx(), mine);
    wait(90);
    const Json log = chat().at("log");
    EXPECT_EQ(log.at(0).at("idx"), mine + 1);
    EXPECT_NE(log.at(0).at("user_id"), log.at(1).at("user_id"));
    // Whether the spouse likes a line follows from its number: an odd idx gets the mark and an
    // even one does not, so the test holds for either.
    EXPECT_EQ(log.at(1).at("good"), mine % 2);
}

TEST_F(CoupleRoomTest, OnlyTheSpouseMarksGoodAndOnlyTheWriterDeletes) {
    const Json log = chat().at("log");
    // Zero stands for "not found" and is ruled out by the assertions after the loop. Each match
    // overwrites the one before, so the oldest suitable line of the page is kept for each spouse.
    int own = 0, theirs = 0;
    for (const Json& row : log) {
        // Lines with another status, such as the 3 that a deletion leaves, would give different
        // refusals below.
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
    // A deleted line stays in the log with status 3 instead of disappearing, and a second deletion
    // is refused with the same 5 as a line of the spouse's.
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
    // Asking three days early gives 1, while asking again after the present was taken gives 2.
    EXPECT_EQ(code("couple.anniversary_present"), 1);
    wait(3 * 24 * 3600);
    EXPECT_TRUE(chat().at("anniversary").at("present_flag").get<bool>());
    EXPECT_EQ(code("couple.anniversary_present"), 0);
    EXPECT_EQ(code("couple.anniversary_present"), 2);
    EXPECT_FALSE(chat().at("anniversary").at("present_flag").get<bool>());
    // Taking the present also leaves an entry at the head of the history, under the id of the
    // player who took it.
    EXPECT_EQ(ok("couple.history", {{"p", "0"}}).at("history").at(0).at("user_id"), status().at("user_id"));
}

TEST_F(CoupleRoomTest, TheHistoryIsPagedWithTheWeddingLast) {
    const Json first = ok("couple.history", {{"p", "0"}});
    EXPECT_EQ(first.at("total_pages"), 3);
    EXPECT_EQ(first.at("history").size(), 5u);
    // Pages count from 0, so page 2 is the last of the three.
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
    // Ten minutes is far longer than the two in which a neighbour answers, so a log of one line
    // shows that no reply was made up for the husband.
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
    // Reads the husband's friendship with the wife and his marriage experience from the profiles,
    // so that the check does not rest on the zeros in the reply alone.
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
    // The first mark counted even though it paid nothing, so a second one is refused.
    EXPECT_EQ(husband.send("couple.chat", {{"good", std::to_string(taken)}}).at("res_code"), 6);
}

TEST_F(CoupleRoomPlayers, SpousesWritingAsFastAsTheyCanAreHeldToAPersonsPaceAndADaysPay) {
    play("farmer");
    Device husband{server.port()};
    husband.uuid = server.control().preparePlayer("farmer");
    husband.login();
    const int wifeId = status().at("user_id");
    const int husbandId = husband.send("user.return").at("user_param").at("user_id");
    set(fmt::format("wedding {} {}", husbandId, wifeId));
    const auto friendship = [&] {
        return husband.send("user.get_profile", {{"tuid", std::to_string(wifeId)}}).at("profile").at("friendship");
    };
    const int friendshipBefore = friendship();

    // Two minutes of each spouse sending three lines a second: five at once, then five every ten seconds, twenty a
    // minute; the others are refused with the chat's "busy" and change nothing.
    struct Writer {
        // The counters hold accepted lines and what their replies paid, for comparison with the
        // state on the server afterwards.
        Device* device;
        int written = 0;
        std::int64_t exp = 0, friendship = 0;
    } writers[] = {{&device}, {&husband}};
    for (int second = 0; second < 120; ++second) {
        for (Writer& writer : writers) {
            for (int i = 0; i < 3; ++i) {
                // The second and the attempt number make each text of a writer different, so none
                // is refused as a repetition and the pace is the one limit being measured.
                const std::string text = fmt::format("{}-{}-{}", writer.written, second, i);
                const Json reply = writer.device->send("couple.chat", {{"log", "1"}, {"message", text}});
                // A refused line is skipped before the counters change; any other code but 0 ends
                // the test.
                if (reply.at("res_code") == 7) continue;
                ASSERT_EQ(reply.at("res_code"), 0) << reply;
                ++writer.written;
                writer.exp += reply.at("kexp").get<std::int64_t>();
                writer.friendship += reply.at("friendship").get<std::int64_t>();
            }
        }
        wait(1);
    }
    for (const Writer& writer : writers) {
        // Five lines every ten seconds would allow 60 in two minutes, but twenty a minute allows 2
        // × 20 = 40, so the minute's bound decides.
        EXPECT_EQ(writer.written, 40);
        // Twelve lines pay the day's marriage experience and friendship; the rest pay nothing.
        EXPECT_EQ(writer.exp, 60);
        // Twelve paid lines at 5 experience and 1 friendship each give 60 and 12; the other 28
        // give 0.
        EXPECT_EQ(writer.friendship, 12);
    }
    EXPECT_EQ(ok("couple.chat", {{"log", "1"}}).at("log_sum"), 80);
    // Both spouses' lines raise the same friendship, hence 12 + 12.
    EXPECT_EQ(friendship(), friendshipBefore + 24);

    // Good marks share the day's bound, and a new day pays again.
    const auto markNewest = [&] {
        // Looks for the newest line of the wife's that has no mark yet, because the husband's own
        // lines and marked ones would be refused with 6.
        const Json log = husband.send("couple.chat", {{"log", "1"}}).at("log");
        for (const Json& line : log) {
            if (line.at("user_id") != wifeId || line.at("good") != 0) continue;
            return husband.send("couple.chat", {{"good", std::to_string(line.at("idx").get<int>())}});
        }
        // With no line to mark, a text takes the place of the code, so the expectation fails with
        // the reason in its message.
        return Json{{"res_code", "no line of the wife's to mark"}};
    };
    // The twelve paid lines have already used up the day, so the mark is accepted but pays
    // nothing.
    const Json unpaid = markNewest();
    EXPECT_EQ(unpaid.at("res_code"), 0);
    EXPECT_EQ(unpaid.at("kexp"), 0);
    EXPECT_EQ(unpaid.at("friendship"), 0);
    wait(24 * 3600);
    const Json next = ok("couple.chat", {{"log", "1"}, {"message", "早安"}});
    EXPECT_EQ(next.at("kexp"), 5);
    EXPECT_EQ(next.at("friendship"), 1);
    const Json paid = markNewest();
    EXPECT_EQ(paid.at("kexp"), 3);
    EXPECT_EQ(paid.at("friendship"), 1);
}

/// A world of the married player, whose husband is a neighbour, three couples of two players (players 0 and 1, 2 and 3,
/// 4 and 5), each chat `lines` long, written straight into the world an hour ago and before, and a single player, 6.
struct ChatWorld {
    ChatWorld(const std::string& name, int lines) : saved(name, "married") {
        std::vector<std::string> uuids;
        std::vector<std::string> ids;
        {
            // The first server lives in this block alone: it creates the players and weddings and
            // is gone before the database file is opened for the direct writes. The server that
            // the tests use starts after those.
            LocalServer made(saved.options);
            for (int i = 0; i < 7; ++i) {
                Device device(made.port());
                // emplace_back returns the stored string, so the uuid is kept for logging in again
                // on the second server.
                device.uuid = uuids.emplace_back(made.control().preparePlayer("farmer"));
                device.login();
                ids.push_back(device.send("user.return").at("user_param").at("user_id").dump());
            }
            // Pairs the ids as 0-1, 2-3 and 4-5; the seventh player stays single.
            for (std::size_t i = 0; i < 6; i += 2) made.control().set("wedding", {ids[i], ids[i + 1]});
        }
        {
            Database db(saved.file);
            const int wife = static_cast<int>(db.number("SELECT user FROM devices WHERE user > 0 ORDER BY user"));
            // Couples in which neither id reaches the married player's are passed over. In the
            // others odd rows are the husband's and even rows the wife's, two seconds apart: with
            // 1000 lines the first is 1998 seconds older than the last, which is an hour old.
            for (const Json& couple :
                 db.rows("SELECT id, husband, wife FROM couples WHERE husband >= ?1 OR wife >= ?1", {wife})) {
                // The neighbour's spouse has read every line, as it does with the lines that have waited.
                db.run(
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
                    "INSERT INTO couple_chat (couple, user, text, created, read) SELECT ?2, IIF(i % 2, ?3, ?4), "
                    "'今天也辛苦了', ?5 - 3600 - 2 * (?1 - i), ?6 FROM n",
                    {lines, couple.at("id").get<int>(), couple.at("husband").get<int>(), couple.at("wife").get<int>(),
                     now, couple.at("wife") == wife ? 1 : 0});
            }
            middle =
                static_cast<int>(db.number("SELECT idx FROM couple_chat WHERE user = ? ORDER BY idx LIMIT 1 OFFSET ?",
                                           {std::stoi(ids[0]), lines / 4}));
        }
        server.emplace(saved.options);
        // The device was built with port 0 because the port is not known until the server has
        // started.
        married = Device(server->port());
        married.uuid = saved.uuid;
        married.login();
        for (const std::string& uuid : uuids) {
            players.push_back(std::make_unique<Device>(server->port()));
            players.back()->uuid = uuid;
            players.back()->login();
        }
    }

    Device& player(int i) { return *players.at(static_cast<std::size_t>(i)); }
    // Moves the world's own clock and the server's together, so `now` stays the base for the next
    // step.
    void pass(int seconds) { server->control().setTime(now += seconds); }
    /// The lines of couples that have ended.
    std::int64_t endedLines() {
        Database db(saved.file);
        return db.number("SELECT COUNT(*) FROM couple_chat WHERE couple NOT IN (SELECT id FROM couples)");
    }

    std::int64_t now = *ServerTest::options().time;
    SavedWorld saved;
    std::optional<LocalServer> server;
    Device married{0};
    std::vector<std::unique_ptr<Device>> players;
    /// A line a quarter of the way through the first couple's chat.
    int middle = 0;
};

/// How many times the steps of `act` in `many` are those in `few`, each the fewest of `tries` taken in turn, with
/// `before` uncounted ahead of each.
double timesTheWork(ChatWorld& few, ChatWorld& many, const std::function<Json(ChatWorld&)>& act,
                    const std::function<void(ChatWorld&)>& before = {}, int tries = 2) {
    // Slot 0 belongs to `few` and slot 1 to `many`. Both start at the largest value so that the
    // first measurement replaces it.
    std::int64_t fewest[2] = {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max()};
    for (int i = 0; i < tries; ++i) {
        for (ChatWorld* world : {&few, &many}) {
            if (before) before(*world);
            // Throws away the work recorded so far, including that of `before`, so that the next
            // takeWork() holds the steps of `act`.
            world->server->control().takeWork();
            const Json reply = act(*world);
            std::int64_t steps = 0;
            for (const Work& work : world->server->control().takeWork()) steps += work.steps;
            std::int64_t& best = fewest[world == &many];
            // Keeping the smallest count drops work that happens in one try and not in the others,
            // such as a first look after the start.
            best = std::min(best, steps);
            EXPECT_EQ(reply.at("res_code"), 0) << reply.dump().substr(0, 200);
        }
    }
    if (std::getenv("GRELO_COSTS")) fmt::print("{} steps against {}\n", fewest[1], fewest[0]);
    return double(fewest[1]) / double(fewest[0]);
}

TEST(CoupleChatCost, ALongChatCostsWhatAThousandLinesCostAndItsDivorceHoldsNobody) {
    constexpr int kFew = 1000, kMany = 300'000;
    ChatWorld few("chat-few", kFew), many("chat-many", kMany);
    // Makes an action for timesTheWork from a set of fields. The action keeps its own copy and is
    // mutable because it adds the log request to it.
    const auto chat = [](Fields fields) {
        return [fields](ChatWorld& world) mutable {
            fields["log"] = "1";
            return world.player(0).send("couple.chat", fields);
        };
    };
    EXPECT_EQ(chat({})(many).at("log_sum"), kMany);
    int written = 0;
    // The counter changes the text on each call, as a repeated line would be refused and its cost
    // would not be that of writing.
    const auto write = [&](ChatWorld& world) { return chat({{"message", fmt::format("晚安{}", written++)}})(world); };
    // At a person's pace.
    const auto later = [](ChatWorld& world) { world.pass(15); };
    // The entries of a braced list are evaluated from first to last, so the measurements run in
    // the order written, each on the worlds as the one before left them.
    const struct {
        const char* what;
        double times;
    } costs[] = {
        {"a look", timesTheWork(few, many, chat({}))},
        {"an older page", timesTheWork(few, many,
                                       [&](ChatWorld& world) {
                                           return chat({{"first", std::to_string(world.middle)}})(world);
                                       })},
        {"a line", timesTheWork(few, many, write, later)},
        {"a command of the neighbour's spouse",
         timesTheWork(
             few, many, [](ChatWorld& world) { return world.married.send("data.get_version"); }, later)},
    };
    // The long chat has 300 times the lines, so a cost that grew with the length would go far past
    // a factor of 2.
    for (const auto& [what, times] : costs) EXPECT_LE(times, 2.0) << what;

    // Each couple of two players divorces; the chat goes 250 lines a command, whoever sends it, so that neither the
    // divorce nor the commands after it wait for all of it.
    int couple = 0;
    const auto asked = [&](ChatWorld& world) {
        // Runs as the uncounted `before` step: the even player of the current couple applies, and
        // the odd one accepts in the measured step.
        EXPECT_EQ(world.player(2 * couple).send("couple.apply_divorce").at("res_code"), 0);
    };
    const auto accepted = [&](ChatWorld& world) {
        const Json reply = world.player(2 * couple + 1).send("couple.accept_divorce");
        // Each try visits `few` first and `many` second, so the step to the next couple waits
        // until both worlds have divorced this one. Three tries use up the three couples.
        if (&world == &many) ++couple;
        return reply;
    };
    EXPECT_LE(timesTheWork(few, many, accepted, asked, 3), 2.0) << "a divorce";
    const std::int64_t ending = many.endedLines();
    // The three divorces left about 900,000 lines without a couple, and more than 600,000 must
    // remain, so no divorce removed a whole chat by itself.
    EXPECT_GT(ending, 2 * kMany);
    constexpr int kLooks = 2;
    EXPECT_LE(timesTheWork(
                  few, many, [](ChatWorld& world) { return world.player(6).send("user.mypage2"); }, {}, kLooks),
              2.0)
        << "an ordinary player's look after the divorces";
    // Each look by the unrelated player removed one batch from the long world, 2 × 250 = 500 lines
    // in all.
    EXPECT_EQ(many.endedLines(), ending - kLooks * 250);
}

/// Writes `lines` lines into the chat of the saved world's prepared player, two a second, an hour ago and before.
void addLines(const SavedWorld& world, int lines) {
    // All the added lines are the wife's and are marked as read. The couple is found by her id, so
    // nothing is inserted if no couple has 1001 as the wife.
    Database db(world.file);
    db.run(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
        "INSERT INTO couple_chat (couple, user, text, created, read) SELECT c.id, c.wife, '早安', ?2 - 3600 - ?1 + i, "
        "1 "
        "FROM n, couples c WHERE c.wife = 1001",
        {lines, *world.options.time});
}

std::int64_t chatRows(const SavedWorld& world, const char* table) {
    Database db(world.file);
    // A table name cannot be bound as a parameter, so it is put into the statement itself; pass a
    // fixed name, as the callers here do.
    return db.number(fmt::format("SELECT COUNT(*) FROM {}", table).c_str());
}

TEST(CoupleChatEnd, ALongChatGoesAFewHundredLinesACommandAfterItsDivorce) {
    SavedWorld world("chat-end", "married");
    addLines(world, 2'500);
    OpenWorld open(world);
    // The prepared chat's 36 lines plus the 2,500 added.
    ASSERT_EQ(chatRows(world, "couple_chat"), 2'536);
    open.server.control().set("divorce", {"enacted"});
    // The count goes at once with the divorce, while the lines themselves wait for later commands.
    EXPECT_EQ(chatRows(world, "couple_chat_counts"), 0);
    // The neighbour's own couple has no chat yet.
    std::int64_t left = 2'536 - 250;
    int commands = 0;
    // The divorce took the first 250, leaving 2,286. Nine commands remove 2,250 and the tenth the
    // last 36, which gives the 10 checked below.
    for (; left > 0; ++commands) {
        ASSERT_EQ(chatRows(world, "couple_chat"), left);
        // One row marks the chat as still to be removed; it must stay until the last line has
        // gone, or the rest would be left behind.
        EXPECT_EQ(chatRows(world, "couple_chat_ending"), 1);
        EXPECT_EQ(open.device.send("data.get_version").at("res_code"), 0);
        left = std::max<std::int64_t>(0, left - 250);
    }
    EXPECT_EQ(commands, 10);
    EXPECT_EQ(chatRows(world, "couple_chat"), 0);
    EXPECT_EQ(chatRows(world, "couple_chat_ending"), 0);
}

TEST(CoupleChatEnd, AWorldSavedBeforeCountsItsLinesOnceAtItsNextStart) {
    SavedWorld world("chat-count", "married");
    {
        // As a world of the release before kept them: no count, and the lines written without one.
        Database db(world.file);
        // Without the trigger the lines added next go uncounted, so a right total can come only
        // from the count made at the start.
        db.script("DROP TRIGGER couple_chat_counted; DELETE FROM couple_chat_counts");
        // Removing the seed's name makes the next start treat the count as not yet done.
        db.run("DELETE FROM seeds WHERE name = 'couple_chat_counts'");
    }
    addLines(world, 1'000);
    // The first start counts 36 + 1,000 lines and one more is written; the second must report
    // 1,037, keeping that line without counting it twice.
    for (const int lines : {1'036, 1'037}) {
        OpenWorld open(world);
        EXPECT_EQ(open.device.send("couple.chat", {{"log", "1"}}).at("log_sum"), lines);
        if (lines == 1'036)
            EXPECT_EQ(open.device.send("couple.chat", {{"log", "1"}, {"message", "晚安"}}).at("log_sum"), 1'037);
    }
}

TEST(CoupleChatEnd, ACoupleEndedBeforeTheLinesWereCountedKeepsNoCountAfterTheNextStart) {
    // As the releases before the count left a divorce: the couple gone, and its chat, farm and room still there,
    // for the start to end; and as the first start with the count then left it, the count of the ended couple kept.
    for (const bool countedOnce : {false, true}) {
        SCOPED_TRACE(countedOnce ? "counted once" : "never counted");
        SavedWorld world("chat-ended-before", "married");
        addLines(world, 600);
        int couple = 0;
        {
            Database db(world.file);
            couple = static_cast<int>(db.number("SELECT id FROM couples WHERE wife = 1001"));
            // The divorce is recorded once from each spouse's side. Both inserts read the couple's
            // row, so they must come before it is deleted.
            db.run("INSERT INTO divorces SELECT id, husband, wife, 0, 1 FROM couples WHERE id = ?", {couple});
            db.run("INSERT INTO divorces SELECT id, wife, husband, 0, 1 FROM couples WHERE id = ?", {couple});
            db.run("DELETE FROM couples WHERE id = ?", {couple});
            if (countedOnce) {
                // Copies the state after one batch: of 36 + 600 lines, 386 remain, and the row in
                // couple_chat_ending says that the rest is still to go.
                db.run("DELETE FROM couple_chat WHERE idx IN (SELECT idx FROM couple_chat WHERE couple = ? LIMIT 250)",
                       {couple});
                db.run("INSERT INTO couple_chat_ending VALUES (?)", {couple});
                // Counting the lines that remain gives the ended couple a count again, which is
                // the leftover that the next start has to clear.
                db.run("REPLACE INTO couple_chat_counts SELECT couple, COUNT(*) FROM couple_chat GROUP BY couple");
                db.run("DELETE FROM seeds WHERE name = 'ended couples'' chat counts'");
            } else {
                // Dropping both tables and the names of their seeds makes the start create and
                // fill them anew.
                db.script("DROP TABLE couple_chat_counts; DROP TABLE couple_chat_ending");
                db.run(
                    "DELETE FROM seeds WHERE name IN ('couple_chat_counts', 'ended_marriages', "
                    "'ended couples'' chat counts')");
            }
        }
        const auto counted = [&] {
            // Opens the file afresh on each call, so it works both while a server runs and after
            // it has closed.
            Database db(world.file);
            return db.number("SELECT COUNT(*) FROM couple_chat_counts WHERE couple = ?", {couple});
        };
        {
            OpenWorld open(world);
            EXPECT_EQ(counted(), 0);
            // Three commands are enough for either case: 636 lines need at most three batches of
            // 250, and 386 need two.
            for (int i = 0; i < 3; ++i) EXPECT_EQ(open.device.send("data.get_version").at("res_code"), 0);
            EXPECT_EQ(chatRows(world, "couple_chat"), 0) << "the ended chat has gone";
            EXPECT_EQ(chatRows(world, "couple_chat_ending"), 0);
        }
        EXPECT_EQ(counted(), 0);
        { OpenWorld again(world); }
        // A further start must not bring the count back.
        EXPECT_EQ(counted(), 0);
    }
}

} // namespace
} // namespace grelo::server
