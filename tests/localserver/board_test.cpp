/*
 * Tests the message boards by sending requests to a local server and checking the replies:
 * players' own boards, the common board, good marks, watch lists, unread counts, daily limits and
 * reports. Most tests share a fixture that logs in the player with id 1001, and some add more
 * devices to play the other side. The saved-world tests go the other way round: they open the
 * world's database file first, shape its rows, close it, and then start a server on it. Several
 * tests depend on the prepared world, such as the 23 topics on the player's board. The last tests
 * also measure steps and row writes, so that large boards and many watchers stay cheap.
 */
#include <unistd.h>

#include <functional>
#include <set>

#include "localserver/core/database.h"
#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

// Short forms for the board requests. The tests use ok() where a request must succeed, code()
// where the number of a refusal matters, and device.send() where further fields of a refused reply
// are read as well.
class Boards : public ServerTest {
protected:
    // Runs before each test of the fixture, so the tests start from the same prepared player and
    // do not see one another's posts or used-up daily limits.
    void SetUp() override { play("farmer"); }

    Json board(Fields fields = {}) { return ok("board.topic_list", std::move(fields)); }
    // Returns the array by value, so callers may loop over topics(...) directly. A loop over
    // board(...)["topics"] would refer into a temporary reply that is gone before the first step.
    Json topics(Fields fields = {}) { return board(std::move(fields))["topics"]; }
    Json thread(int topic, Fields more = {}) {
        // Fills in a copy of the caller's fields and overwrites a "topic" that may be among them.
        // Opening a thread has an effect too: the server then takes its replies as read, and some
        // tests call this for that alone.
        more["topic"] = std::to_string(topic);
        return ok("board.topic", std::move(more));
    }
    /// The first topic on the own board that has that value.
    Json ownTopicWith(const std::string& key, const Json& value) {
        // Pages count from 0, and three pages hold the 23 prepared topics. A topic pushed further
        // back by later posts is not found, so tests that flood the board must look theirs up
        // first. Without a match the result is a JSON null.
        for (int page = 0; page < 3; ++page) {
            for (const Json& topic : topics({{"p", std::to_string(page)}})) {
                if (topic[key] == value) return topic;
            }
        }
        return nullptr;
    }
    // The id of a new topic comes back as "idx" on a player's board but as "tid" on the common
    // board, so this helper does not serve for the latter.
    int post(const std::string& owner, const std::string& text = "你好") {
        return ok("board.post_topic", {{"ouid", owner}, {"text", text}})["idx"];
    }
    // Writes as the fixture's own player and gives the id of the reply, not of the topic.
    int reply(int topic, const std::string& text = "嗨") {
        return ok("board.post_reply", {{"topic", std::to_string(topic)}, {"text", text}})["idx"];
    }
};

TEST_F(Boards, APlayersBoardComesInPagesWithItsOwnerAndWriters) {
    const Json own = board();
    EXPECT_EQ(own["owner"]["user_id"], 1001) << "no ouid is the own board";
    EXPECT_EQ(own["is_friend"], false);
    // 23 prepared topics at ten a page give pages of 10, 10 and 3, numbered 0 to 2.
    EXPECT_EQ(own["total_pages"], 3);
    EXPECT_EQ(own["topics"].size(), 10u);
    // Ids rise with each new post, so comparing the first and last id of a page is enough to tell
    // the order.
    EXPECT_GT(own["topics"][0]["idx"].get<int>(), own["topics"][9]["idx"].get<int>()) << "newest first";
    for (const Json& topic : own["topics"]) {
        const Json writer = rowWith(own["users"], "user_id", topic["writer_user_id"]);
        ASSERT_FALSE(writer.is_null()) << topic;
        // The flag is 0 for the player, who is no friend of their own, and for 50 and 55, who are
        // strangers. The other writers on this page must be friends.
        EXPECT_EQ(
            writer["friend"],
            topic["writer_user_id"] == 1001 || topic["writer_user_id"] == 50 || topic["writer_user_id"] == 55 ? 0 : 1)
            << topic;
    }
    EXPECT_EQ(board({{"p", "2"}})["topics"].size(), 3u);
    EXPECT_EQ(board({{"p", "9"}})["page"], 2) << "a page past the end is the last";

    const Json friends = board({{"ouid", "42"}});
    EXPECT_EQ(friends["is_friend"], true);
    EXPECT_GE(friends["total_pages"].get<int>(), 2);
    EXPECT_EQ(board({{"ouid", "50"}})["is_friend"], false);
    EXPECT_EQ(code("board.topic_list", {{"ouid", "9999"}}), 1);
}

// Here paging goes by reply id instead of page number: "first" names the oldest reply already
// held, and the server answers with those before it.
TEST_F(Boards, AThreadPagesBackByItsOldestReply) {
    const Json topic = ownTopicWith("reply_num", 24);
    ASSERT_FALSE(topic.is_null());
    const int id = topic["idx"];
    Json page = thread(id);
    EXPECT_EQ(page["topic"]["idx"], id);
    std::vector<int> seen;
    for (int fetched = 0; fetched < 3; ++fetched) {
        // The 24 replies take three requests, so "more" has to be true, true, false.
        EXPECT_EQ(page["more"], fetched < 2) << fetched;
        for (const Json& each : page["replies"]) {
            // The comparison is strict and carries over from page to page. If the server sent the
            // reply named by "first" again, the first row of the second page would fail here.
            if (!seen.empty()) EXPECT_LT(each["idx"].get<int>(), seen.back()) << "newest first, and no repeats";
            seen.push_back(each["idx"]);
            EXPECT_FALSE(rowWith(page["users"], "user_id", each["writer_user_id"]).is_null());
        }
        // The page is replaced after the inner loop has ended, since that loop holds references
        // into it.
        if (page["more"] == true) page = thread(id, {{"first", std::to_string(seen.back())}});
    }
    EXPECT_EQ(seen.size(), 24u);
    EXPECT_EQ(code("board.topic", {{"topic", "99999"}}), 1);
}

// Goes through the rewards: a topic on the own board pays no experience, one on a friend's board
// pays 10 and 3 friendship, and one on a stranger's board brings no friendship. A reply on a
// friend's board pays 5.
TEST_F(Boards, PostsRewardTheWriterAndOnlyFriendsReplyOnAPlayersBoard) {
    const Json onOwn = ok("board.post_topic", {{"ouid", "1001"}, {"text", "自己的留言"}});
    EXPECT_EQ(onOwn["kexp"], 0);
    const Json onFriends = ok("board.post_topic", {{"ouid", "42"}, {"text", "來坐坐"}});
    EXPECT_EQ(onFriends["kexp"], 10);
    EXPECT_EQ(onFriends["friendship"], 3);
    EXPECT_EQ(ok("board.post_topic", {{"ouid", "50"}, {"text", "你好"}})["friendship"], 0) << "a stranger";

    // A text of only white space counts as empty, text_error 1, and one that is too long gives 2.
    // The reply's res_code is 5 for a topic but 7 for a reply, while text_error means the same in
    // both.
    const Json blank = device.send("board.post_topic", {{"ouid", "42"}, {"text", " \n"}});
    EXPECT_EQ(blank["res_code"], 5);
    EXPECT_EQ(blank["text_error"], 1);
    EXPECT_EQ(device.send("board.post_topic", {{"ouid", "42"}, {"text", std::string(201, 'a')}})["text_error"], 2);

    // Index 1, because the topics posted above are now the newest on these two boards and stand at
    // index 0. The same goes for the friend's board below.
    const int strangers = board({{"ouid", "50"}})["topics"][1]["idx"];
    EXPECT_EQ(code("board.post_reply", {{"topic", std::to_string(strangers)}, {"text", "嗨"}}), 3);
    const int friendsTopic = board({{"ouid", "42"}})["topics"][1]["idx"];
    EXPECT_EQ(ok("board.post_reply", {{"topic", std::to_string(friendsTopic)}, {"text", "嗨"}})["kexp"], 5);
    const Json badReply = device.send("board.post_reply", {{"topic", std::to_string(friendsTopic)}, {"text", ""}});
    EXPECT_EQ(badReply["res_code"], 7);
    EXPECT_EQ(badReply["text_error"], 1);
    EXPECT_EQ(code("board.post_reply", {{"topic", "99999"}, {"text", "嗨"}}), 1);
}

TEST_F(Boards, ABurstOfPostsPaysADaysWorthAtMostAndTheNeighboursAnswerOnlyAFew) {
    std::int64_t exp = 0;
    std::int64_t friendship = 0;
    std::vector<int> posted;
    // Each topic would pay 10 experience and 3 friendship on its own. The limits cut the pay and
    // not the posting, so all 30 requests must still succeed.
    for (int i = 0; i < 30; ++i) {
        const Json reply = ok("board.post_topic", {{"ouid", "42"}, {"text", "來坐坐"}});
        exp += reply["kexp"].get<std::int64_t>();
        friendship += reply["friendship"].get<std::int64_t>();
        posted.push_back(reply["idx"]);
    }
    // Six topics' worth of experience, four of friendship.
    EXPECT_EQ(exp, 60);
    EXPECT_EQ(friendship, 12);
    // Topics and replies draw on the same daily experience, so a reply pays nothing once topics
    // have used it up.
    EXPECT_EQ(ok("board.post_reply", {{"topic", std::to_string(posted[0])}, {"text", "嗨"}})["kexp"], 0);

    // Counts the replies by the board's owner, 42, over all 30 topics. The player's own reply to
    // the first topic is left out by the writer check.
    const auto answers = [&] {
        int count = 0;
        for (const int topic : posted) {
            // The named copy keeps the array alive during the loop, because the reply that
            // thread() returns is a temporary.
            const Json replies = thread(topic)["replies"];
            for (const Json& reply : replies) count += reply["writer_user_id"] == 42 ? 1 : 0;
        }
        return count;
    };
    // Eleven minutes is past the time a neighbour takes to answer: another test here finds no
    // answer after five minutes and one after eleven.
    wait(11 * 60);
    EXPECT_EQ(answers(), 3);
    wait(24 * 60 * 60);
    EXPECT_EQ(answers(), 3) << "the rest are not answered later";

    // After the day's wait a topic pays in full again, which shows that both limits start afresh.
    const Json nextDay = ok("board.post_topic", {{"ouid", "42"}, {"text", "早安"}});
    EXPECT_EQ(nextDay["kexp"], 10);
    EXPECT_EQ(nextDay["friendship"], 3);
}

TEST_F(Boards, AGoodMarkIsGivenOncePerUserAndPostAndNeverToOnesOwn) {
    // This topic is the player's own and now the newest on the board of 42, so index 1 below is
    // the newest topic that stood there before it.
    const int own = post("42");
    EXPECT_EQ(code("board.topic_good", {{"topic", std::to_string(own)}}), 2);
    const Json friends = board({{"ouid", "42"}})["topics"][1];
    const std::string id = std::to_string(friends["idx"].get<int>());
    const Json good = ok("board.topic_good", {{"topic", id}});
    EXPECT_EQ(good["kexp"], 2);
    EXPECT_EQ(code("board.topic_good", {{"topic", id}}), 3);
    const Json marked = thread(friends["idx"])["topic"];
    EXPECT_EQ(marked["good"], 1);
    // "friends" was read before the first mark. A sum of exactly one more shows both that the mark
    // counted and that the refused second one did not.
    EXPECT_EQ(marked["good_num"], friends["good_num"].get<int>() + 1) << "once";
    EXPECT_EQ(ok("board.topic_good_list", {{"topic", id}})["total_results"], marked["good_num"]);

    // The same rules for replies. A fresh reply by the player gives 2 for the own post, a second
    // mark on the same reply gives 3, and an unknown id gives 1.
    const int long24 = ownTopicWith("reply_num", 24)["idx"];
    const int replyId = thread(long24)["replies"][0]["idx"];
    ok("board.reply_good", {{"reply", std::to_string(replyId)}});
    EXPECT_EQ(code("board.reply_good", {{"reply", std::to_string(replyId)}}), 3);
    EXPECT_EQ(thread(long24)["replies"][0]["good_num"], 1);
    EXPECT_EQ(code("board.reply_good", {{"reply", std::to_string(reply(friends["idx"]))}}), 2);
    EXPECT_EQ(code("board.reply_good", {{"reply", "99999"}}), 1);
}

TEST_F(Boards, TheGoodListComesFiveUsersAPage) {
    const Json liked = ownTopicWith("good_num", 7);
    ASSERT_FALSE(liked.is_null()) << "the prepared topic with seven good marks";
    const int topic = liked["idx"];
    // Seven marks at five a page make a page of 5 and a page of 2.
    const Json first = ok("board.topic_good_list", {{"topic", std::to_string(topic)}, {"p", "0"}});
    EXPECT_EQ(first["users"].size(), 5u);
    EXPECT_EQ(first["total_pages"], 2);
    EXPECT_EQ(first["total_results"], 7);
    EXPECT_FALSE(first["users"][0]["name"].get<std::string>().empty());
    EXPECT_EQ(ok("board.topic_good_list", {{"topic", std::to_string(topic)}, {"p", "1"}})["users"].size(), 2u);
    EXPECT_EQ(code("board.topic_good_list", {{"topic", "99999"}, {"p", "0"}}), 1);
    // A reply written just now has no marks, and its list has 0 pages rather than one empty page.
    EXPECT_EQ(ok("board.reply_good_list", {{"reply", std::to_string(reply(topic))}, {"p", "0"}})["total_pages"], 0);
}

TEST_F(Boards, TheOwnerDeletesAnythingOnTheOwnBoardAWriterOnlyTheOwnPosts) {
    const Json strangers = ownTopicWith("writer_user_id", 50);
    ASSERT_FALSE(strangers.is_null());
    const std::string id = std::to_string(strangers["idx"].get<int>());
    ok("board.delete_topic", {{"topic", id}});
    // The topic is still known after the deletion, so a second try gets a code of its own, 3, and
    // not the 1 of an unknown id.
    EXPECT_EQ(code("board.delete_topic", {{"topic", id}}), 3);
    const Json kept = thread(strangers["idx"])["topic"];
    // Status 2 is a deletion by the board's owner, and status 3 below one by the writer. In both
    // cases the post keeps its place in the list; the topic here comes back with an empty text.
    EXPECT_EQ(kept["status"], 2) << "deleted by the owner, and still there";
    EXPECT_EQ(kept["text"], "");
    EXPECT_EQ(code("board.post_reply", {{"topic", id}, {"text", "嗨"}}), 2);

    int others = 0;
    for (const Json& topic : topics({{"ouid", "42"}})) {
        // The topic needs replies, so that there is someone else's reply to try below, and a
        // writer other than the player, so that the refusal comes from lacking the right. Without
        // a break the loop ends on the oldest match of the page.
        if (topic["reply_num"] > 0 && topic["writer_user_id"] != 1001) others = topic["idx"];
    }
    ASSERT_NE(others, 0);
    EXPECT_EQ(code("board.delete_topic", {{"topic", std::to_string(others)}}), 2);
    const int mine = reply(others);
    ok("board.delete_reply", {{"reply", std::to_string(mine)}});
    EXPECT_EQ(thread(others)["replies"][0]["status"], 3) << "deleted by its writer";
    // "first" set to the player's reply leaves just the older ones, which were there before it.
    const Json older = thread(others, {{"first", std::to_string(mine)}})["replies"];
    ASSERT_FALSE(older.empty());
    EXPECT_EQ(code("board.delete_reply", {{"reply", std::to_string(older[0]["idx"].get<int>())}}), 2)
        << "another's reply on another's board";
    EXPECT_EQ(code("board.delete_reply", {{"reply", "99999"}}), 1);
}

TEST_F(Boards, TheCommonBoardHasAFirstViewGenresSearchAndAWatchList) {
    // Mode 2 is the common board's first view. Its topics have owner 0, since they are on no
    // player's board.
    const Json first = board({{"mode", "2"}});
    ASSERT_GE(first["topics"].size(), 10u);
    std::set<int> genres;
    for (const Json& topic : first["topics"]) {
        genres.insert(topic["genre"].get<int>());
        EXPECT_EQ(topic["owner_user_id"], 0);
    }
    EXPECT_GE(genres.size(), 4u);
    EXPECT_EQ(code("board.post_topic", {{"genre", "99"}, {"text", "嗨"}}), 4);
    const Json created = ok("board.post_topic", {{"genre", "4"}, {"text", "南瓜的種法大家分享一下"}});
    const int topic = created["tid"];
    EXPECT_EQ(board({{"mode", "2"}})["topics"][0]["idx"], topic);

    // Gives the ids of a search in the order shown. The reply is kept in a variable so that the
    // loop over its topics stays valid.
    const auto found = [&](Fields fields) {
        std::vector<int> ids;
        const Json got = board(std::move(fields));
        for (const Json& each : got["topics"]) ids.push_back(each["idx"]);
        return ids;
    };
    // The text was posted a moment ago, so the search must find this topic and no other. With
    // "related" 0 a search covers the board by text, by genre or by topic id in "code"; with 1 it
    // gives the player's own topics.
    EXPECT_EQ(found({{"related", "0"}, {"text", "南瓜的種法"}}), std::vector{topic});
    EXPECT_EQ(found({{"related", "0"}, {"code", std::to_string(topic)}}), std::vector{topic});
    for (const Json& each : topics({{"related", "0"}, {"genre", "4"}})) EXPECT_EQ(each["genre"], 4);
    for (const Json& each : topics({{"related", "1"}})) EXPECT_EQ(each["writer_user_id"], 1001);
    EXPECT_TRUE(found({{"related", "0"}, {"code", "99999"}}).empty());

    // Taken from the view fetched before the new topic was posted, so this is another topic than
    // the one watched later.
    const int watched = first["topics"][3]["idx"];
    ok("board.add_watch", {{"topic", std::to_string(watched)}});
    EXPECT_EQ(code("board.add_watch", {{"topic", std::to_string(watched)}}), 3) << "as the common board tells it";
    // Mode 1 is the watch list. "watch" 0 lists all watched topics, 1 those with new replies, and
    // 2 the whole list in reverse order.
    const Json list = board({{"mode", "1"}, {"p", "0"}, {"watch", "0"}});
    EXPECT_FALSE(rowWith(list["topics"], "idx", watched).is_null());
    EXPECT_EQ(rowWith(list["topics"], "idx", watched)["watch"], 1);
    EXPECT_TRUE(board({{"mode", "1"}, {"p", "0"}, {"watch", "1"}})["topics"].empty()) << "nothing new since watching";
    ok("board.add_watch", {{"topic", std::to_string(topic)}});
    const Json both = board({{"mode", "1"}, {"p", "0"}, {"watch", "0"}})["topics"];
    const Json reversed = board({{"mode", "1"}, {"p", "0"}, {"watch", "2"}})["topics"];
    ASSERT_EQ(both.size(), reversed.size());
    // The second topic is watched just before, because a list of one would equal its reverse and
    // prove nothing.
    EXPECT_EQ(both.front()["idx"], reversed.back()["idx"]);
    ok("board.remove_watch", {{"topic", std::to_string(watched)}});
    EXPECT_EQ(code("board.remove_watch", {{"topic", std::to_string(watched)}}), 2);
}

TEST_F(Boards, ANeighbourAnswersThePlayersTopicAfterAWhileAndItShowsAsNew) {
    const int topic = ok("board.post_topic", {{"genre", "1"}, {"text", "有人在嗎？"}})["tid"];
    // The answer must not be there at five minutes and must be there at eleven, so the delay has
    // to end between the two.
    wait(5 * 60);
    EXPECT_EQ(rowWith(board({{"mode", "2"}})["topics"], "idx", topic)["reply_num"], 0);
    wait(6 * 60);
    const Json first = board({{"mode", "2"}});
    const Json answered = rowWith(first["topics"], "idx", topic);
    EXPECT_EQ(answered["reply_num"], 1);
    EXPECT_EQ(answered["new_reply"], 1);
    EXPECT_EQ(first["common_board_new_reply"], 1);
    EXPECT_EQ(ok("friend.list")["common_board_new_reply"], 1) << "the menu hears of it too";
    // Opened for its effect alone: it marks the answer as read, and the next view has to show 0
    // new replies.
    thread(topic);
    EXPECT_EQ(rowWith(board({{"mode", "2"}})["topics"], "idx", topic)["new_reply"], 0) << "read";
    wait(60 * 60);
    EXPECT_EQ(rowWith(board({{"mode", "2"}})["topics"], "idx", topic)["reply_num"], 1) << "once";

    // On a friend's board the owner answers.
    const int onFriends = post("43", "晚點來你家");
    // The two topics are posted eleven minutes apart, and each has its own wait for an answer.
    wait(11 * 60);
    const int onOwn = post("1001", "今天的收成好多");
    wait(11 * 60);
    const Json menu = ok("friend.list");
    // Just the answer on the own board counts here. The one on the board of 43 belongs to a topic
    // of the player's, but not to the player's board.
    EXPECT_EQ(menu["self_board_new_reply"], 1);
    EXPECT_EQ(menu["self_board_new_topic"], 0) << "the player's own topic is not news to the player";
    thread(onOwn);
    EXPECT_EQ(ok("friend.list")["self_board_new_reply"], 0);
    const Json replies = thread(onFriends)["replies"];
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0]["writer_user_id"], 43);
}

TEST_F(Boards, TheGreetingKeepsItsColour) {
    // The line break is taken out and its two sides are joined without a space. The colour is sent
    // as "color" and comes back on the board's owner as "color_id".
    const Json set = ok("user.set_comment", {{"comment", "今天也要\n開心！"}, {"color", "3"}});
    EXPECT_EQ(set["comment"], "今天也要開心！");
    EXPECT_EQ(set["color"], 3);
    const Json shown = board()["owner"];
    EXPECT_EQ(shown["comment"], "今天也要開心！");
    EXPECT_EQ(shown["color_id"], 3);
    EXPECT_EQ(code("user.set_comment", {{"comment", "嗨"}, {"color", "10"}}), 2);
    EXPECT_EQ(code("user.set_comment", {{"comment", std::string(151, 'a')}, {"color", "1"}}), 1);
}

TEST_F(Boards, APlayerWritesAFewDozenTopicsAndAHundredRepliesOnAnyOneBoardADay) {
    // Takes the fields by value, so adding the text does not change the board held by the caller,
    // who sends the same fields 31 times.
    const auto topic = [&](Fields board) {
        board["text"] = "嗨";
        return code("board.post_topic", std::move(board));
    };
    // Both topics are picked before the posting starts, while the newest ones on these boards are
    // still not the player's.
    const int friendsTopic = board({{"ouid", "42"}})["topics"][1]["idx"];
    const int commonTopic = board({{"mode", "2"}})["topics"][0]["idx"];
    const auto reply = [&](int topic) {
        return code("board.post_reply", {{"topic", std::to_string(topic)}, {"text", "嗨"}});
    };
    // Each board's screen has its code for it.
    for (const auto& [where, refused] : {std::pair{Fields{{"ouid", "42"}}, 4}, std::pair{Fields{{"genre", "1"}}, 3},
                                         std::pair{Fields{{"ouid", "1001"}}, 4}}) {
        // The limit is 30 topics for each board. The test must also stay under the 300 posts a day
        // on the boards of others: 30 on 42's, 30 on the common one, 1 on 43's and 200 replies
        // make 261, with the own board not counted.
        for (int i = 0; i < 30; ++i) ASSERT_EQ(topic(where), 0) << i;
        EXPECT_EQ(topic(where), refused) << where.begin()->second;
    }
    EXPECT_EQ(topic({{"genre", "2"}}), 3) << "one common board, whatever the genre";
    EXPECT_EQ(topic({{"ouid", "43"}}), 0) << "another board";
    for (const int each : {friendsTopic, commonTopic}) {
        // Replies have a limit of their own: all 100 go through although the 30 topics on the same
        // boards are used up.
        for (int i = 0; i < 100; ++i) ASSERT_EQ(reply(each), 0) << i;
        EXPECT_EQ(reply(each), 4);
    }
    // The text is checked before the limit. This board is full for today, and the code is still 5
    // and not 4.
    const Json refused = device.send("board.post_topic", {{"ouid", "42"}, {"text", " "}});
    EXPECT_EQ(refused["res_code"], 5) << "a bad text is told as such, and counts for nothing";

    wait(24 * 60 * 60);
    EXPECT_EQ(topic({{"ouid", "42"}}), 0);
    EXPECT_EQ(reply(friendsTopic), 0);
}

TEST_F(Boards, APlayerWatchesAHundredTopicsAtMostAndEachBoardTellsItsRefusalsByItsCodes) {
    set("board_flood 101");
    // The 101 added topics and the 23 prepared ones fill eleven pages of ten, so 110 ids are
    // collected. The test needs 101 of them: a hundred to watch and one more to be refused.
    std::vector<std::string> own;
    for (int page = 0; page < 11; ++page) {
        for (const Json& topic : topics({{"p", std::to_string(page)}}))
            own.push_back(std::to_string(topic["idx"].get<int>()));
    }
    const std::string common = std::to_string(board({{"mode", "2"}})["topics"][0]["idx"].get<int>());
    const auto watch = [&](const std::string& topic) { return code("board.add_watch", {{"topic", topic}}); };
    for (int i = 0; i < 100; ++i) ASSERT_EQ(watch(own[i]), 0) << i;
    // The codes depend on the board of the topic: on a player's board 10 means watched already and
    // 5 means full, while on the common board 10 means full and 3 means watched already.
    EXPECT_EQ(watch(own[0]), 10) << "watched already";
    EXPECT_EQ(watch(own[100]), 5) << "full";
    EXPECT_EQ(watch(common), 10) << "full, as the common board tells it";
    // Taking one topic off the list makes room, so the common topic refused just before is now
    // accepted.
    ok("board.remove_watch", {{"topic", own[0]}});
    EXPECT_EQ(watch(common), 0);
    EXPECT_EQ(watch(common), 3) << "watched already, as the common board tells it";
    EXPECT_EQ(board({{"mode", "1"}, {"p", "9"}, {"watch", "0"}})["total_results"], 100);
}

TEST_F(Boards, AGoodMarkOnADeletedPostIsRefusedOnEitherBoardAsItsScreenTellsIt) {
    // A second player, who writes and deletes posts that the first one then tries to mark.
    Device other(server.port());
    other.uuid = server.control().preparePlayer("farmer");
    other.login();
    const auto replyOf = [&](int topic) {
        return other.send("board.post_reply", {{"topic", std::to_string(topic)}, {"text", "嗨"}}).at("idx").get<int>();
    };
    // Builds both the request and its field from one word: "topic" gives board.topic_good with the
    // id under "topic", and "reply" does the same for replies.
    const auto good = [&](const char* kind, int id) {
        return code(std::string("board.") + kind + "_good", {{kind, std::to_string(id)}});
    };
    // The own board's screens say 2 for the own post and 4 for a deleted one; the common board's the other way.
    const int deletedReply = thread(ownTopicWith("reply_num", 24)["idx"])["replies"][0]["idx"];
    ok("board.delete_reply", {{"reply", std::to_string(deletedReply)}}); // a neighbour's, by the board's owner
    const int commonTopic = board({{"mode", "2"}})["topics"][0]["idx"];
    const int commonReply = replyOf(commonTopic);
    other.send("board.delete_reply", {{"reply", std::to_string(commonReply)}});
    const int commonOwn = ok("board.post_topic", {{"genre", "1"}, {"text", "嗨"}})["tid"];
    // On the player boards both kinds of deletion are covered: the reply above was removed by the
    // board's owner, this topic is removed by its writer, and both must give 4.
    const int deletedTopic = other.send("board.post_topic", {{"ouid", "42"}, {"text", "嗨"}}).at("idx");
    other.send("board.delete_topic", {{"topic", std::to_string(deletedTopic)}});
    EXPECT_EQ(good("reply", deletedReply), 4);
    EXPECT_EQ(good("topic", deletedTopic), 4);
    EXPECT_EQ(good("reply", commonReply), 2);
    EXPECT_EQ(good("topic", commonOwn), 4);
    EXPECT_EQ(good("reply", reply(commonOwn)), 4);
}

TEST(BoardReports, AReportNeedsAStandingTargetThatTheReporterSeesAndCountsOncePerReporterAndTarget) {
    namespace fs = std::filesystem;
    // Uses a saved world in place of the fixture, because the stored reports are counted in the
    // database file after the server has stopped.
    SavedWorld saved("reports");
    auto& [folder, file, options, uuid] = saved;
    // Declared outside the block, since the topic's id is needed after the server and its devices
    // are gone.
    int repeated = 0;
    {
        LocalServer server(options);
        Device others(server.port());
        others.uuid = server.control().preparePlayer("married");
        others.login();
        // A message between another couple. Its id is real, but the reporting player cannot see
        // it, so a report must be refused just like one for a made-up id.
        const int othersMessage = others.send("couple.chat", {{"log", "1"}}).at("log")[0].at("idx");
        Device device(server.port());
        device.uuid = server.control().preparePlayer("married");
        device.login();
        const auto idOf = [](const Json& reply, const char* key) { return std::to_string(reply.at(key).get<int>()); };
        const auto send = [&](const std::string& api, Fields fields) {
            const Json reply = device.send(api, std::move(fields));
            EXPECT_EQ(reply.at("res_code"), 0) << api;
            return reply;
        };

        const Json chat = send("couple.chat", {{"log", "1"}, {"message", "今天好累"}}).at("log");
        const int me = chat[0].at("user_id");
        std::string spouses, deletedMessage;
        // Walks back through older chat until a deleted message turns up or a page comes back
        // empty. On the way it notes the first standing message of the spouse.
        for (Json page = chat; !page.empty() && deletedMessage.empty();
             page = send("couple.chat", {{"log", "1"}, {"first", idOf(page.back(), "idx")}}).at("log")) {
            for (const Json& line : page) {
                if (line.at("status") != 0)
                    deletedMessage = idOf(line, "idx");
                else if (line.at("user_id") != me && spouses.empty())
                    spouses = idOf(line, "idx");
            }
        }
        const Json common = send("board.topic_list", {{"mode", "2"}}).at("topics");
        const std::string commonTopic = idOf(common[0], "idx");
        std::string othersReply;
        for (const Json& topic : common) {
            if (topic.at("reply_num") == 0) continue;
            // Taken before the player's own reply is posted below. That reply could otherwise be
            // the newest of this topic and be mistaken for another's.
            othersReply = idOf(send("board.topic", {{"topic", idOf(topic, "idx")}}).at("replies")[0], "idx");
            break;
        }
        const std::string ownTopic = idOf(send("board.post_topic", {{"ouid", "42"}, {"text", "嗨"}}), "idx");
        const std::string ownReply = idOf(send("board.post_reply", {{"topic", commonTopic}, {"text", "嗨"}}), "idx");
        std::string deletedTopic, deletedReply;
        const Json ownBoard = send("board.topic_list", {}).at("topics");
        for (const Json& topic : ownBoard) {
            if (topic.at("writer_user_id") == me) continue;
            // Uses two different topics: one without replies is deleted whole, and one with
            // replies loses its newest. The deleted reply thus belongs to a topic that still
            // stands, and the refusal can only come from the reply itself.
            if (deletedTopic.empty() && topic.at("reply_num") == 0) {
                deletedTopic = idOf(topic, "idx");
                send("board.delete_topic", {{"topic", deletedTopic}});
            } else if (deletedReply.empty() && topic.at("reply_num") > 0) {
                deletedReply = idOf(send("board.topic", {{"topic", idOf(topic, "idx")}}).at("replies")[0], "idx");
                send("board.delete_reply", {{"reply", deletedReply}});
            }
        }
        // An empty id would still be sent and might be refused for the wrong reason, so the test
        // stops here and prints what it found.
        ASSERT_FALSE(spouses.empty() || deletedMessage.empty() || othersReply.empty() || deletedTopic.empty() ||
                     deletedReply.empty())
            << spouses << "/" << deletedMessage << "/" << othersReply << "/" << deletedTopic << "/" << deletedReply;

        // Topics can be reported from scenes 0 and 5, replies from 1 and 4, and chat messages from
        // 2.
        enum Scene { kTopic = 0, kReply = 1, kChat = 2, kOtherTopicScreen = 5, kOtherReplyScreen = 4 };
        const struct {
            const char* what;
            int scene;
            std::string idx;
            // 0 is a report taken, 1 a target that is deleted, made up or not visible to the
            // player, and 2 the player's own post. The first three targets are the ones that leave
            // a row.
            int code;
        } targets[] = {
            {"a common topic", kTopic, commonTopic, 0},
            {"another's reply", kReply, othersReply, 0},
            {"the spouse's message", kChat, spouses, 0},
            {"the own topic", kTopic, ownTopic, 2},
            {"the own reply", kOtherReplyScreen, ownReply, 2},
            {"the own message", kChat, idOf(chat[0], "idx"), 2},
            {"another couple's message", kChat, std::to_string(othersMessage), 1},
            {"a deleted topic", kTopic, deletedTopic, 1},
            {"a deleted reply", kReply, deletedReply, 1},
            {"a deleted message", kChat, deletedMessage, 1},
            {"a made-up topic", kOtherTopicScreen, "99999", 1},
            {"a made-up reply", kReply, "99999", 1},
            {"a made-up message", kChat, "99999", 1},
            {"a negative topic", kTopic, "-3", 1},
            {"a negative reply", kReply, "-3", 1},
            {"a negative message", kChat, "-3", 1},
        };
        for (const auto& target : targets) {
            EXPECT_EQ(device
                          .send("help.report",
                                {{"scene", std::to_string(target.scene)}, {"idx", target.idx}, {"reason_text", "廣告"}})
                          .at("res_code"),
                      target.code)
                << target.what;
        }

        // The first six have nothing to read in them: no text, white space, wide spaces,
        // zero-width characters, a combining accent without a letter, and a mixture. The last is
        // too long with 99 letters.
        const std::string reasons[] = {
            "", " \n", "\u3000\u3000", "\u200b\u200d\ufeff", "\u0301", "\u3000\u200b", std::string(33 * 3, 'a'),
        };
        // The target is the player's own topic, which gave 2 with a good reason above. Getting 3
        // here shows that the reason is checked before the target.
        for (const std::string& reason : reasons) {
            EXPECT_EQ(
                device.send("help.report", {{"scene", "0"}, {"idx", ownTopic}, {"reason_text", reason}}).at("res_code"),
                3)
                << reason;
        }
        std::string longest;
        // The character takes three bytes in UTF-8, so this is 96 bytes and accepted, against the
        // 99 refused above.
        for (int i = 0; i < 32; ++i) longest += "檢";
        // Taken again, as the screen expects of a report it sends, but kept once.
        for (const char* scene : {"0", "5", "0"}) {
            EXPECT_EQ(device.send("help.report", {{"scene", scene}, {"idx", commonTopic}, {"reason_text", longest}})
                          .at("res_code"),
                      0);
        }
        repeated = std::stoi(commonTopic);
    }
    Database db(file);
    // The server's block has ended by now. The three rows in all are the common topic, the other
    // player's reply and the spouse's message, so neither refusals nor repeats left anything
    // behind.
    EXPECT_EQ(db.number("SELECT COUNT(*) FROM board_reports WHERE idx = ? AND scene = 0", {repeated}), 1);
    EXPECT_EQ(db.number("SELECT COUNT(*) FROM board_reports"), 3) << "one for each target taken";
}

TEST(OlderBoards, AWorldSavedBeforeTheBoardsKeptTheirCountsShowsTheSameBoardsAndNews) {
    namespace fs = std::filesystem;
    SavedWorld saved("older-boards", "farmer");
    auto& [folder, file, options, uuid] = saved;
    {
        // As such a world was: what the player had read and seen by ids, then a reply and a topic since.
        Database db(file);
        // Turns the world back by clearing the kept counts and the mark that they were made. All
        // existing replies are set as read and all topics as seen, with 0 for a topic without
        // replies. The new reply comes last, because the statements before it would otherwise mark
        // it as read too.
        db.script(R"(
            UPDATE board_topics SET seq = 0, replies = 0;
            DELETE FROM board_unread;
            DELETE FROM board_news;
            DELETE FROM board_pending;
            DELETE FROM seeds WHERE name = 'board counts';
            INSERT OR IGNORE INTO board_answered (topic) SELECT id FROM board_topics WHERE writer = 1001;
            INSERT INTO board_reads SELECT 1001, t.id,
                (SELECT IFNULL(MAX(r.id), 0) FROM board_replies r WHERE r.topic = t.id) FROM board_topics t;
            INSERT INTO board_seen VALUES (1001, (SELECT MAX(id) FROM board_topics));
            INSERT INTO board_replies (topic, writer, text, posted, status)
                SELECT MAX(id), 42, '嗨', 0, 0 FROM board_topics WHERE owner = 1001;)");
        // Written after the highest topic id was stored as seen, so this is the one topic that is
        // new to the player.
        db.run(
            "INSERT INTO board_topics (owner, writer, text, posted, genre, status) VALUES (1001, 43, '新的', ?, 0, 0)",
            {*options.time});
    }
    LocalServer server(options);
    Device device(server.port());
    device.uuid = uuid;
    device.login();
    // The menu is asked first. Looking at the board marks its topics as seen, as the last check
    // shows, and the new topic would be gone from the menu's count.
    const Json menu = device.send("friend.list");
    EXPECT_EQ(menu["self_board_new_reply"], 1);
    EXPECT_EQ(menu["self_board_new_topic"], 1);
    const Json board = device.send("board.topic_list");
    // The 23 prepared topics and the new one make 24, which leaves 4 on the third page.
    EXPECT_EQ(board["total_results"], 24);
    EXPECT_EQ(board["topics"][0]["text"], "新的");
    EXPECT_EQ(board["topics"][1]["reply_num"], 1);
    EXPECT_EQ(board["topics"][1]["new_reply"], 1);
    EXPECT_EQ(device.send("board.topic_list", {{"p", "2"}})["topics"].size(), 4u);
    EXPECT_EQ(device.send("board.topic_list")["new_topic"], 0) << "seen";
}

TEST(OlderBoards, AWorldThatKeptEveryWatchersCountsAndCountedGoodMarksWhenAskedShowsTheSame) {
    SavedWorld saved("older-watches", "farmer");
    int topic = 0;
    {
        // As such a world was: the player watches a common topic with two unread replies, kept as rows of the player,
        // and no post knows its good marks.
        Database db(saved.file);
        // Needs a neighbour's topic with at least two replies, so that the two unread ones noted
        // below really exist.
        topic = static_cast<int>(
            db.number("SELECT MAX(id) FROM board_topics WHERE owner = 0 AND writer < 1001 AND replies >= 2"));
        db.run("INSERT INTO board_watches (user, topic) VALUES (1001, ?)", {topic});
        db.run("INSERT INTO board_unread VALUES (1001, ?, 2)", {topic});
        // The news row may already be there, so the two replies are added to its count in that
        // case. Removing the two marks from seeds leaves the world as one whose watches and good
        // marks were not yet brought over.
        db.script(R"(
            INSERT INTO board_news VALUES (1001, 1, 2) ON CONFLICT DO UPDATE SET count = count + 2;
            UPDATE board_topics SET goods = 0;
            UPDATE board_replies SET goods = 0;
            DELETE FROM seeds WHERE name IN ('board watches', 'board goods');)");
    }
    OpenWorld world(saved);
    // Pairs the topic's own count with the menu's total for the common board. Both must come out
    // as 2 after the upgrade and both must drop to 0 once the topic is opened.
    const auto news = [&] {
        const Json first = world.device.send("board.topic_list", {{"mode", "2"}});
        return std::pair{rowWith(first["topics"], "idx", topic)["new_reply"].get<int>(),
                         world.device.send("friend.list")["common_board_new_reply"].get<int>()};
    };
    EXPECT_EQ(news(), std::pair(2, 2));
    world.device.send("board.topic", {{"topic", std::to_string(topic)}});
    EXPECT_EQ(news(), std::pair(0, 0));
    // All good counts were set to 0 in the file, so a topic showing 7 means that the server
    // counted the marks again.
    std::multiset<int> goods;
    for (int page = 0; page < 3; ++page) {
        const Json shown = world.device.send("board.topic_list", {{"p", std::to_string(page)}});
        for (const Json& each : shown["topics"]) goods.insert(each["good_num"].get<int>());
    }
    EXPECT_EQ(goods.count(7), 1u) << "the prepared topic with seven";
}

TEST_F(Boards, ABoardItsCountsAndItsOwnersFriendListCostTheSameWithFortyThousandTopicsAsWithForty) {
    struct Request {
        std::string api;
        Fields fields;
    };
    const Request requests[] = {
        {"board.topic_list", {}},
        {"board.topic_list", {{"ouid", "1001"}, {"p", "99999"}}}, // the oldest page
        {"friend.list", {}},
        {"board.topic_list", {{"mode", "2"}}},
    };
    // Sends the requests in the same order each time, so that the two lists of steps can be
    // compared index by index.
    const auto counted = [&] {
        std::vector<std::int64_t> steps;
        for (const Request& request : requests)
            steps.push_back(stepsOf(server.control(), device, request.api, request.fields));
        return steps;
    };
    const auto newReplies = [&] { return ok("friend.list")["self_board_new_reply"].get<int>(); };
    set("board_flood 17"); // and the 23 prepared
    ASSERT_EQ(board()["total_results"], 40);
    // The prepared topics may have unread replies of their own, so the later check adds to this
    // number. Each topic from the flood brings one unread reply, hence 39,960 more.
    const int few = newReplies();
    const auto quiet = counted();
    set("board_flood 39960");
    EXPECT_EQ(board()["total_results"], 40000);
    EXPECT_EQ(newReplies(), few + 39960);
    const auto busy = counted();
    for (std::size_t i = 0; i < std::size(requests); ++i) {
        // The board has grown a thousandfold while the steps may at most double. Any of these
        // requests that walked through all topics would go far beyond that.
        EXPECT_LE(busy[i], 2 * quiet[i]) << requests[i].api << " " << i << ": " << busy[i] << " steps against "
                                         << quiet[i];
    }
}

TEST_F(Boards, WritersOwnersAndWatchersCountWhatTheyHaveNotReadThroughReadsWatchesAndDeletes) {
    const auto another = [&] {
        auto other = std::make_unique<Device>(server.port());
        other->uuid = server.control().preparePlayer("farmer");
        other->login();
        return other;
    };
    const auto writer = another();
    const auto watcher = another();
    const auto send = [](Device& who, const std::string& api, Fields fields) {
        const Json reply = who.send(api, std::move(fields));
        EXPECT_EQ(reply.at("res_code"), 0) << api;
        return reply;
    };
    const auto id = [](int topic) { return std::to_string(topic); };
    // What one player sees of a common topic: its new replies, and the common board's in all.
    const auto news = [&](Device& who, int topic) {
        // Gives -1 when the topic is not in the first view. Asking for topic 0 uses this: no such
        // row is found, and just the total in the second place matters.
        const Json row = rowWith(send(who, "board.topic_list", {{"mode", "2"}})["topics"], "idx", topic);
        return std::pair{row.is_null() ? -1 : row["new_reply"].get<int>(),
                         send(who, "friend.list", {})["common_board_new_reply"].get<int>()};
    };
    using Seen = std::pair<int, int>;
    // The prepared players may start with unread replies on the common board, so each total is
    // checked as a difference from its own start.
    const Seen writersBefore = news(*writer, 0), watchersBefore = news(*watcher, 0);
    // The expected pair: with 2 unread replies on this topic, the total must be the starting total
    // plus 2.
    const auto seen = [](Seen before, int unread) { return Seen{unread, before.second + unread}; };

    const int topic = send(*writer, "board.post_topic", {{"genre", "1"}, {"text", "大家好"}})["tid"];
    send(*watcher, "board.add_watch", {{"topic", id(topic)}});
    // Both replies come from the fixture's player, who is neither the writer nor the watcher, so
    // they are news to both.
    reply(topic);
    reply(topic);
    EXPECT_EQ(news(*writer, topic), seen(writersBefore, 2));
    EXPECT_EQ(news(*watcher, topic), seen(watchersBefore, 2));
    send(*watcher, "board.topic", {{"topic", id(topic)}});
    EXPECT_EQ(news(*watcher, topic), seen(watchersBefore, 0)) << "read";
    EXPECT_EQ(news(*writer, topic), seen(writersBefore, 2)) << "by the watcher only";
    send(*watcher, "board.post_reply", {{"topic", id(topic)}, {"text", "我也來"}});
    // The writer now has 4 unread: two from before, the watcher's reply and this one. The watcher
    // opened the topic after the first two and wrote the third, so just this one is new there.
    reply(topic);
    EXPECT_EQ(news(*watcher, topic), seen(watchersBefore, 1)) << "the own reply is read";
    EXPECT_EQ(news(*writer, topic), seen(writersBefore, 4));

    send(*watcher, "board.remove_watch", {{"topic", id(topic)}});
    EXPECT_EQ(news(*watcher, topic), seen(watchersBefore, 0)) << "no longer watched";
    // Written while nobody but the topic's writer follows it. The writer's count goes to 5, and
    // the watcher who comes back must still start from 0.
    reply(topic);
    send(*watcher, "board.add_watch", {{"topic", id(topic)}});
    EXPECT_EQ(news(*watcher, topic), seen(watchersBefore, 0)) << "watched from now on";
    reply(topic);
    EXPECT_EQ(news(*watcher, topic), seen(watchersBefore, 1));
    EXPECT_EQ(rowWith(send(*watcher, "board.topic_list", {{"mode", "1"}, {"watch", "1"}})["topics"], "idx",
                      topic)["new_reply"],
              1);

    send(*writer, "board.delete_topic", {{"topic", id(topic)}});
    EXPECT_EQ(news(*watcher, topic).second, watchersBefore.second) << "a deleted topic brings its watchers nothing";
    EXPECT_TRUE(rowWith(send(*watcher, "board.topic_list", {{"mode", "1"}})["topics"], "idx", topic).is_null());
    EXPECT_EQ(watcher->send("board.remove_watch", {{"topic", id(topic)}})["res_code"], 2) << "not watched";
    EXPECT_EQ(watcher->send("board.add_watch", {{"topic", id(topic)}})["res_code"], 2) << "deleted";
    // Six replies came in since the writer posted: two, the watcher's, and three single ones.
    // Deleting the topic does not clear them, but opening it afterwards does.
    EXPECT_EQ(news(*writer, topic).second, writersBefore.second + 6) << "its writer still has it to read";
    send(*writer, "board.topic", {{"topic", id(topic)}});
    EXPECT_EQ(news(*writer, topic).second, writersBefore.second);

    // On the player's own board the owner hears of replies by others, and a watcher of the topic too.
    const int own = send(*writer, "board.post_topic", {{"ouid", "1001"}, {"text", "來坐坐"}})["idx"];
    send(*watcher, "board.add_watch", {{"topic", id(own)}});
    const int ownersBefore = ok("friend.list")["self_board_new_reply"];
    EXPECT_EQ(ok("friend.list")["self_board_new_topic"], 1);
    reply(own);
    EXPECT_EQ(ok("friend.list")["self_board_new_reply"], ownersBefore) << "the owner's own reply";
    const auto onOwnBoard = [&](Device& who) {
        return rowWith(send(who, "board.topic_list", {{"ouid", "1001"}})["topics"], "idx", own)["new_reply"];
    };
    EXPECT_EQ(onOwnBoard(*writer), 1);
    EXPECT_EQ(onOwnBoard(*watcher), 1);
    EXPECT_EQ(news(*watcher, 0).second, watchersBefore.second) << "a player's board is not the common board";
    // Deleted by the board's owner. The topic still has its row on the board, now without news for
    // the watcher, but it is gone from the watch list, which is empty because the earlier topic
    // was deleted too.
    ok("board.delete_topic", {{"topic", id(own)}});
    EXPECT_EQ(onOwnBoard(*watcher), 0);
    EXPECT_EQ(send(*watcher, "board.topic_list", {{"mode", "1"}})["total_results"], 0);
}

TEST_F(Boards, OthersWriteAThousandPostsOnOnePlayersBoardADayInAllAndAListedPlayerNone) {
    Device other(server.port());
    other.uuid = server.control().preparePlayer("farmer");
    other.login();
    const auto topicBy = [](Device& who, const std::string& owner) {
        return who.send("board.post_topic", {{"ouid", owner}, {"text", "嗨"}})["res_code"].get<int>();
    };
    const auto replyBy = [](Device& who, int topic) {
        return who.send("board.post_reply", {{"topic", std::to_string(topic)}, {"text", "嗨"}})["res_code"].get<int>();
    };
    // The other player lists this one, who may then write nothing on the other's board, with the codes whose texts
    // say so on the board's screens; elsewhere all goes on.
    const int othersTopic = other.send("board.post_topic", {{"ouid", "1002"}, {"text", "我的"}})["idx"];
    EXPECT_EQ(replyBy(device, othersTopic), 3) << "no friend";
    EXPECT_EQ(other.send("blacklist.register", {{"ouid", "1001"}})["res_code"], 0);
    EXPECT_EQ(topicBy(device, "1002"), 3);
    // The same reply gave 3 before the listing and gives 6 now, so being listed is told ahead of
    // not being a friend.
    EXPECT_EQ(replyBy(device, othersTopic), 6);
    const int common = board({{"mode", "2"}})["topics"][0]["idx"];
    EXPECT_EQ(replyBy(device, common), 0);
    EXPECT_EQ(topicBy(other, "1001"), 0) << "the list keeps only the listed off";
    EXPECT_EQ(other.send("blacklist.unregister", {{"ouid", "1001"}})["res_code"], 0);
    EXPECT_EQ(topicBy(device, "1002"), 0);

    // Posts by others on the own board. Strangers write their share of the day's thousand, and the owner's friends
    // the rest; the owner's own are not counted.
    const int ownTopic = ownTopicWith("writer_user_id", 1001)["idx"];
    const auto newcomer = [&](bool befriended) {
        auto one = std::make_unique<Device>(server.port());
        one->uuid = server.control().preparePlayer("new");
        if (befriended) set("friend 1001");
        one->login();
        return one;
    };
    std::vector<std::unique_ptr<Device>> strangers;
    // Starts at 1, and nine strangers with 30 topics each bring it to 271. The tenth writes 29 and
    // stops at 300, one short of its own 30 on this board, so its refusal below can only come from
    // the strangers' share.
    int written = 1; // the other's topic above
    while (written < 300) {
        auto& one = strangers.emplace_back(newcomer(false));
        for (int i = 0; i < 30 && written < 300; ++i, ++written) ASSERT_EQ(topicBy(*one, "1001"), 0) << written;
    }
    std::vector<std::unique_ptr<Device>> friends;
    for (int i = 0; i < 8; ++i) friends.push_back(newcomer(true));
    Device& stranger = *strangers.back();
    Device& friendly = *friends.back();
    EXPECT_EQ(topicBy(stranger, "1001"), 4) << "strangers' share, as the board's screen tells it";
    EXPECT_EQ(topicBy(stranger, "1002"), 0) << "another board";
    EXPECT_EQ(topicBy(friendly, "1001"), 0) << "a friend";
    ++written;
    // From 301 on, six friends write 100 replies each and the seventh 99, which makes 1,000. The
    // eighth is "friendly", who has written one topic and no reply, so neither of its personal
    // limits explains the refusals that follow.
    for (std::size_t f = 0; f < friends.size() && written < 1000; ++f) {
        for (int i = 0; i < 100 && written < 1000; ++i, ++written) ASSERT_EQ(replyBy(*friends[f], ownTopic), 0);
    }
    // Each writer once the day's posts by others are written.
    const std::pair<Device*, int> full[] = {{&friendly, 4}, {friends.front().get(), 4}, {&stranger, 4}, {&device, 0}};
    for (const auto& [who, refused] : full) EXPECT_EQ(topicBy(*who, "1001"), refused);
    EXPECT_EQ(replyBy(friendly, ownTopic), 4);
    reply(ownTopic); // the owner's, which must succeed
    wait(24 * 60 * 60);
    EXPECT_EQ(topicBy(stranger, "1001"), 0) << "a new day";
    EXPECT_EQ(replyBy(friendly, ownTopic), 0);
}

TEST_F(Boards, APlayerWritesThreeHundredPostsADayOnTheBoardsOfOthersInAllAndAnyNumberOnTheOwn) {
    std::vector<std::string> others;
    // Prepares players just to have boards to write on; nobody logs in as them. They get the ids
    // 1002 to 1010 in turn.
    for (int i = 0; i < 9; ++i) {
        server.control().preparePlayer("new");
        others.push_back(std::to_string(1002 + i));
    }
    const auto topic = [&](Fields board) {
        board["text"] = "嗨";
        return code("board.post_topic", std::move(board));
    };
    const auto replyTo = [&](int topic) {
        return code("board.post_reply", {{"topic", std::to_string(topic)}, {"text", "嗨"}});
    };
    const int friendsTopic = board({{"ouid", "42"}})["topics"][1]["idx"];
    const int commonTopic = board({{"mode", "2"}})["topics"][0]["idx"];
    const int ownTopic = post("1001");
    // 240 topics on eight boards, 30 on the common one and 30 replies: the day's 300.
    for (int b = 0; b < 8; ++b) {
        for (int i = 0; i < 30; ++i) ASSERT_EQ(topic({{"ouid", others[b]}}), 0) << b << " " << i;
    }
    for (int i = 0; i < 30; ++i) ASSERT_EQ(topic({{"genre", "1"}}), 0) << i;
    for (int i = 0; i < 30; ++i) ASSERT_EQ(replyTo(friendsTopic), 0) << i;
    // Refused everywhere but on the own board, each by its screen's code for too many today.
    const std::pair<std::function<int()>, int> after[] = {
        {[&] {
             return topic({{"ouid", others[8]}});
         },
         4},
        {[&] {
             return topic({{"ouid", "43"}});
         },
         4},
        {[&] {
             return topic({{"genre", "2"}});
         },
         3},
        {[&] { return replyTo(commonTopic); }, 4},
        {[&] { return replyTo(friendsTopic); }, 4},
        {[&] {
             return topic({{"ouid", "1001"}});
         },
         0},
        {[&] { return replyTo(ownTopic); }, 0},
    };
    for (std::size_t i = 0; i < std::size(after); ++i) EXPECT_EQ(after[i].first(), after[i].second) << i;
    wait(24 * 60 * 60);
    EXPECT_EQ(topic({{"ouid", others[8]}}), 0) << "a new day";
    EXPECT_EQ(replyTo(commonTopic), 0);
}

/// Counts every row that the server inserts, updates or deletes in a saved world, by triggers in its file.
class RowWrites {
public:
    // Has to run before the actions to be counted, and covers the tables that exist at that
    // moment. A table created later gets no triggers and is missing from the count.
    explicit RowWrites(const std::filesystem::path& file) : file_(file) {
        Database db(file);
        db.script("CREATE TABLE row_writes (n INTEGER); INSERT INTO row_writes VALUES (0);");
        // The counter's own table is left out because its updates are not the server's writes, and
        // sqlite_sequence because SQLite allows no triggers on its internal tables.
        const Json tables = db.rows(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT IN ('row_writes', 'sqlite_sequence')");
        for (const Json& table : tables) {
            const std::string name = table.at("name");
            for (const char* event : {"INSERT", "UPDATE", "DELETE"}) {
                // SQLite triggers run once for each row, so a single statement that changes three
                // rows adds 3.
                db.script(fmt::format("CREATE TRIGGER count_{0}_{1} AFTER {1} ON {0} BEGIN "
                                      "UPDATE row_writes SET n = n + 1; END",
                                      name, event)
                              .c_str());
            }
        }
    }
    // Opens its own connection for each reading, so it sees what the server has committed.
    std::int64_t count() const { return Database(file_).number("SELECT n FROM row_writes"); }

private:
    std::filesystem::path file_;
};

TEST(WatchedTopics, AReplyOrADeletionWritesAsManyRowsForATopicWithThousandsOfWatchersAsForOneWithNone) {
    SavedWorld saved("watched-topics", "farmer");
    auto& [folder, file, options, uuid] = saved;
    int quiet = 0, watched = 0, ownQuiet = 0, ownWatched = 0;
    {
        Database db(file);
        // Two common topics of a neighbour's, one watched by thousands; the watchers' rows are enough for the count.
        quiet = static_cast<int>(db.number("SELECT MIN(id) FROM board_topics WHERE owner = 0 AND writer < 1001"));
        watched = static_cast<int>(db.number("SELECT MAX(id) FROM board_topics WHERE owner = 0 AND writer < 1001"));
        // And two that the player may delete, one of them the player's common topic, watched by as many.
        ownQuiet =
            static_cast<int>(db.number("SELECT MAX(id) FROM board_topics WHERE owner = 1001 AND writer != 1001"));
        ownWatched = static_cast<int>(db.number("SELECT MAX(id) FROM board_topics WHERE owner = 0 AND writer = 1001"));
        // The users 5000 to 10999 make 6,000 rows for each of the two topics. They exist as watch
        // rows only and have no players behind them.
        db.run(
            "WITH RECURSIVE n(user) AS (SELECT 5000 UNION ALL SELECT user + 1 FROM n WHERE user < 10999) "
            "INSERT INTO board_watches (user, topic) SELECT user, topic FROM n, (SELECT ? AS topic UNION SELECT ?)",
            {watched, ownWatched});
    }
    // Set up after the 12,000 watch rows are in, so that these are not counted, and before the
    // server opens the file.
    RowWrites writes(file);
    OpenWorld world(saved);
    const auto rowsOf = [&](const std::string& api, Fields fields) {
        const std::int64_t before = writes.count();
        EXPECT_EQ(world.device.send(api, std::move(fields))["res_code"], 0) << api;
        return writes.count() - before;
    };
    const auto rowsOfReply = [&](int topic) {
        return rowsOf("board.post_reply", {{"topic", std::to_string(topic)}, {"text", "嗨"}});
    };
    // Replying to both topics once more than is measured puts them on equal terms: neither count
    // below includes rows that are written just for the first reply.
    rowsOfReply(quiet); // the day's first post pays, and starts the day's rows
    rowsOfReply(watched);
    const std::int64_t none = rowsOfReply(quiet);
    const std::int64_t many = rowsOfReply(watched);
    // A server that wrote one row per watcher would need 6,000 more here; the two extra rows leave
    // room for small differences between the topics.
    EXPECT_LE(many, none + 2) << "6,000 watchers";
    const std::int64_t deleted = rowsOf("board.delete_topic", {{"topic", std::to_string(ownQuiet)}});
    EXPECT_LE(rowsOf("board.delete_topic", {{"topic", std::to_string(ownWatched)}}), deleted + 2);

    // Nor does it read more for them.
    const auto stepsOfReply = [&](int topic) {
        // Steps cover the work of reading, which the triggers do not notice, such as going through
        // all watchers without changing their rows.
        return stepsOf(world.server.control(), world.device, "board.post_reply",
                       {{"topic", std::to_string(topic)}, {"text", "嗨"}});
    };
    const std::int64_t toQuiet = stepsOfReply(quiet);
    EXPECT_LE(stepsOfReply(watched), 2 * toQuiet) << "6,000 watchers";
}

} // namespace
} // namespace grelo::server
