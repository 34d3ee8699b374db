/*
 * Tests that a command sent with a key is carried out once and its reply kept, so that a retry
 * with the same key gets that reply instead of a second effect. A device buys or registers, sends
 * the same form and key again, and the tests compare replies, money and owned goods. Later tests
 * open the saved world's database directly to count the kept rows, fill it with large old ones,
 * and measure the file before and after a server has run on it. The last one kills a server
 * between commit and reply, and retries against a new server on the same world.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <thread>

#include "localserver/core/database.h"
#include "localserver/core/secrets.h"
#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

// One purchase costs kCabbagePrice times qty, so each buy() that is carried out lowers money by
// exactly 45. The sums below count purchases by that step.
const Fields kCabbage{{"id", "3"}, {"qty", "1"}};
constexpr int kCabbagePrice = 45;

// Starts each test as one player with 100000 money. money() and cabbages() ask the server afresh
// on every call, so what they show is the stored state and not something the test remembers. An
// empty key passed to buy() stands for a command without one.
class CommandKeys : public ServerTest {
protected:
    void SetUp() override {
        play("farmer");
        set("hold money 100000");
    }
    std::int64_t money() { return status().at("money"); }
    std::int64_t cabbages() { return rowWith(ok("shop.get_product").at("products"), "id", 3).at("owned"); }
    Json buy(const std::string& key) { return device.send("shop.buy", kCabbage, key); }
};

TEST_F(CommandKeys, ARepeatGetsTheKeptReplyAndIsNotDoneAgain) {
    const Json first = buy("k1");
    ASSERT_EQ(first.at("res_code"), 0);
    EXPECT_EQ(buy("k1"), first);
    EXPECT_EQ(money(), 100000 - kCabbagePrice);
    // A new tap is a new command, and so is one without a key.
    ASSERT_EQ(buy("k2").at("res_code"), 0);
    ASSERT_EQ(buy("").at("res_code"), 0);
    ASSERT_EQ(buy("").at("res_code"), 0);
    // Five purchases were answered with 0 and four were paid for: k1 once, k2 once and the two
    // without a key. That leaves 100000 - 180 = 99820.
    EXPECT_EQ(money(), 100000 - 4 * kCabbagePrice);
}

TEST_F(CommandKeys, ACommandThatWroteNothingKeepsNoReplyAndIsDoneAgain) {
    // A refusal did nothing, so its repeat once there is money enough buys, as a new tap would.
    set("hold money 10");
    // 10 is less than the price of 45, so the purchase is refused with 2. Were that refusal kept
    // under the key, the next send would get 2 again despite the 1000 now held.
    ASSERT_EQ(buy("short").at("res_code"), 2);
    set("hold money 1000");
    EXPECT_EQ(buy("short").at("res_code"), 0);
    EXPECT_EQ(money(), 1000 - kCabbagePrice);

    // Reads, the page that reports what happened since it was last seen among them, once that has been seen.
    const struct {
        const char* api;
        Fields fields;
    } reads[] = {
        {"shop.get_product", {}},
        {"user.mypage2", {}},
        {"farm.get_status2", {{"farm", "0"}}},
        {"friend.list", {}},
        {"data.get_data", {{"id", "8"}}},
    };
    for (const auto& [api, fields] : reads) {
        // Sent once without a key first, so that whatever the page has to report, and would write
        // down as seen, is out of the way before the keyed pair.
        ASSERT_EQ(device.send(api, fields).at("res_code"), 0) << api;
        const Json first = device.send(api, fields, api);
        // Without this step both replies could carry the same time, and a kept reply could not be
        // told from a fresh one.
        wait(1);
        // Answered afresh, as of now.
        EXPECT_NE(device.send(api, fields, api).at("request_dttm"), first.at("request_dttm")) << api;
    }
}

TEST_F(CommandKeys, AKeyGivenWithAnotherFormOrMalformedIsRefusedAndDoesNothing) {
    ASSERT_EQ(buy("k1").at("res_code"), 0);
    const std::int64_t before = cabbages();
    // The first two reuse k1 with a changed quantity and a changed product. The last two have keys
    // that are refused for their own sake, one for its space and one for its 129 characters,
    // though their form is the one already bought.
    const struct {
        Fields fields;
        std::string key;
    } cases[] = {
        {{{"id", "3"}, {"qty", "2"}}, "k1"},
        {{{"id", "4"}, {"qty", "1"}}, "k1"},
        {kCabbage, "a key"},
        {kCabbage, std::string(129, 'k')},
    };
    for (const auto& [fields, key] : cases) {
        const Json reply = device.send("shop.buy", fields, key);
        EXPECT_EQ(reply.at("res_code"), -1) << key;
        EXPECT_EQ(reply.value("error", ""), "bad Idempotency-Key") << key;
    }
    EXPECT_EQ(cabbages(), before);
    // The versions of the form are written afresh by each send, and are no part of it.
    Fields resent = kCabbage;
    resent["dat_ver"] = "99";
    // A code of 0 alone would also fit a second purchase. The unchanged cabbage count after it
    // shows that the kept reply was given.
    EXPECT_EQ(device.send("shop.buy", resent, "k1").at("res_code"), 0);
    EXPECT_EQ(cabbages(), before);
}

TEST_F(CommandKeys, AnotherCallersKeyNeverMatches) {
    ASSERT_EQ(buy("shared").at("res_code"), 0);
    Device other(server.port());
    // A second player on a device of its own, so the same key and the same form differ from the
    // first purchase only in who sends them.
    other.uuid = server.control().preparePlayer("farmer");
    other.login();
    const std::int64_t before = other.send("user.return").at("user_param").at("money");
    ASSERT_EQ(other.send("shop.buy", kCabbage, "shared").at("res_code"), 0);
    EXPECT_EQ(other.send("user.return").at("user_param").at("money"), before - kCabbagePrice);
}

TEST_F(CommandKeys, KeysAreKeptForTheNewestSixteenCommandsOfACallerAndForADay) {
    ASSERT_EQ(buy("oldest").at("res_code"), 0);
    ASSERT_EQ(buy("second").at("res_code"), 0);
    // With k0 to k14 there are now 17 commands. The newest sixteen are "second" and these fifteen,
    // so "oldest" is the one that has dropped out.
    for (int i = 0; i < 15; ++i) ASSERT_EQ(buy(fmt::format("k{}", i)).at("res_code"), 0);
    std::int64_t before = money();
    // Must come before "oldest" is sent again: that purchase is carried out and kept as a new
    // command, which would push "second" out in its turn.
    ASSERT_EQ(buy("second").at("res_code"), 0);
    EXPECT_EQ(money(), before);
    ASSERT_EQ(buy("oldest").at("res_code"), 0);
    EXPECT_EQ(money(), before - kCabbagePrice);

    wait(24 * 3600);
    before = money();
    // k14 is still among the newest sixteen, so only its age of a full day can make it count as
    // new.
    ASSERT_EQ(buy("k14").at("res_code"), 0);
    EXPECT_EQ(money(), before - kCabbagePrice);
}

TEST_F(CommandKeys, ADevicesRepliesAreBoundedInBytesTooAndTheNewestIsKept) {
    play("veteran");
    // A typhoon to hear of makes the page write, and its reply is the largest of a player.
    std::vector<Json> replies;
    for (int i = 0; i < 6; ++i) {
        set("typhoon");
        // Each page is asked for right after a new typhoon, so each one writes and is kept. When
        // all are sent again below, page5 has already told of the last typhoon, so a page that is
        // answered afresh has none to write about and pushes no kept reply out.
        replies.push_back(device.send("user.mypage2", {}, fmt::format("page{}", i)));
        ASSERT_EQ(replies.back().at("res_code"), 0);
        wait(1);
    }
    // Works out from the newest backwards how many replies fit in 320 << 10 = 327680 bytes, the
    // newest counting whatever its size. With replies of 100000 bytes, three make 300000 and the
    // fourth passes the bound, so kept would be 3 and only page3 to page5 would come back
    // unchanged.
    std::size_t kept = 0, bytes = 0;
    for (auto reply = replies.rbegin(); reply != replies.rend(); ++reply, ++kept) {
        // Compact and unescaped, to count bytes as text. The replace handler keeps dump from
        // throwing on a string that isn't valid UTF-8.
        bytes += reply->dump(-1, ' ', false, Json::error_handler_t::replace).size();
        if (kept > 0 && bytes > 320 << 10) break;
    }
    // Both bounds are needed for the loop below to show anything: at least one reply besides the
    // newest must be kept, and at least one must be gone.
    ASSERT_GT(kept, 1U);
    ASSERT_LT(kept, replies.size());
    for (std::size_t i = 0; i < replies.size(); ++i) {
        const Json again = device.send("user.mypage2", {}, fmt::format("page{}", i));
        EXPECT_EQ(again == replies[i], i >= replies.size() - kept) << i;
    }
}

TEST_F(CommandKeys, RepeatsThatComeTogetherAreDoneOnceAndAllGetItsReply) {
    std::vector<Json> replies(4);
    std::vector<std::thread> senders;
    for (Json& reply : replies) {
        // Every thread has a Device of its own but the same cookie, so the server sees one caller.
        // The vector has its full size beforehand, so each reference stays valid and each thread
        // writes only its own element.
        senders.emplace_back([&] { reply = Device(server.port(), device.cookie()).send("shop.buy", kCabbage, "k1"); });
    }
    // All are joined before any reply is read, and before an ASSERT could leave the test with
    // threads still running.
    for (std::thread& sender : senders) sender.join();
    for (const Json& reply : replies) EXPECT_EQ(reply, replies.front());
    EXPECT_EQ(replies.front().at("res_code"), 0);
    EXPECT_EQ(money(), 100000 - kCabbagePrice);
}

TEST_F(CommandKeys, ARegistrationIsRepeatedForTheDeviceItMadeAPlayerAndALoginAsANewLogin) {
    Device newcomer(server.port());
    const std::string uuid = newcomer.send("issue_uuid").at("uuid");
    ASSERT_EQ(newcomer.send("login", {{"uuid", uuid}}, "login").at("res_code"), 0);
    // A login's reply carries a new session, which is kept nowhere, so its repeat logs in again.
    const std::string firstSession = newcomer.cookie();
    ASSERT_EQ(newcomer.send("login", {{"uuid", uuid}}, "login").at("res_code"), 0);
    EXPECT_NE(newcomer.cookie(), firstSession);

    const Fields form = registration(newcomer, "阿禾", 0);
    const Json registered = newcomer.send("register", form, "register");
    ASSERT_EQ(registered.at("res_code"), 0);
    EXPECT_EQ(newcomer.send("register", form, "register"), registered);
}

/// What the world keeps for retries, read from its file.
std::int64_t keptReplies(const SavedWorld& world, const std::string& uuid = {}) {
    // A connection of its own, so rows can be counted while a server is running on the same world.
    Database db(world.file);
    if (uuid.empty()) return db.number("SELECT COUNT(*) FROM command_keys");
    // Rows are stored under the digest of a device's uuid, so the plain uuid would match none.
    return db.number("SELECT COUNT(*) FROM command_keys WHERE device = ?", {digest(uuid)});
}

TEST(KeptReplies, ACrowdOfDevicesWithoutAPlayerGrowsTheWorldByNothingThatItReads) {
    const SavedWorld saved("read-crowd");
    { const LocalServer started(saved.options); }
    // Started and stopped once, so that what a first start adds to the file is already in the size
    // measured next.
    const auto before = std::filesystem::file_size(saved.file);
    {
        const LocalServer server(saved.options);
        for (int d = 0; d < 6; ++d) {
            Device newcomer(server.port());
            ASSERT_EQ(newcomer.login().at("res_code"), 0);
            // The whole master list, some 100 KB.
            for (int i = 0; i < 16; ++i) {
                ASSERT_EQ(newcomer.send("data.get_data", {{"id", "33554431"}}, fmt::format("k{}", i)).at("res_code"),
                          0);
            }
        }
        EXPECT_EQ(keptReplies(saved), 0);
    }
    // 6 devices with 16 keyed reads of some 100 KB each would add over 9 MB if they were kept. 64
    // KB leaves room for the devices' logins only.
    EXPECT_LT(std::filesystem::file_size(saved.file) - before, 64U << 10);
}

TEST(KeptReplies, ADevicesRepliesGoWithThePlayerItHadWhenTheAccountMoves) {
    const SavedWorld saved("moved-keys", "farmer");
    const LocalServer server(saved.options);
    Device from(server.port());
    from.uuid = saved.uuid;
    from.login();
    ASSERT_EQ(from.send("shop.buy", kCabbage, "buy").at("res_code"), 0);
    const std::string code = from.send("user.issue_transfer_code", {}, "code").at("code");
    // The purchase and the transfer code each wrote something, hence two rows.
    ASSERT_EQ(keptReplies(saved, from.uuid), 2);

    Device to(server.port());
    ASSERT_EQ(to.login().at("res_code"), 0);
    ASSERT_EQ(to.send("transfer", {{"id", "1001"}, {"code", code}}, "move").at("res_code"), 0);
    EXPECT_EQ(keptReplies(saved, from.uuid), 0);
    // The one row is the reply to the transfer itself, kept for the device that sent it.
    EXPECT_EQ(keptReplies(saved, to.uuid), 1);
    // The device moved to holds the account's replies from now on: a purchase there is kept as before.
    ASSERT_EQ(to.send("shop.buy", kCabbage, "buy").at("res_code"), 0);
    EXPECT_EQ(keptReplies(saved, to.uuid), 2);
}

TEST(KeptReplies, AWorldSavedBeforeKeepsItsPlayersRepliesAndGivesBackThePagesOfTheRest) {
    const SavedWorld saved("old-keys", "farmer");
    Json bought;
    std::string cookie;
    {
        OpenWorld world(saved);
        bought = world.device.send("shop.buy", kCabbage, "buy");
        ASSERT_EQ(bought.at("res_code"), 0);
        cookie = world.device.cookie();
    }
    const auto small = std::filesystem::file_size(saved.file);
    {
        // As a world saved before kept them: a crowd's replies of reads, on devices since forgotten, without their
        // sizes, and with pages that were never given back.
        Database db(saved.file);
        // The index goes first, since SQLite refuses to drop a column that an index uses.
        db.script(
            "DROP INDEX command_keys_by_device_made_size; ALTER TABLE command_keys DROP COLUMN size; "
            "CREATE INDEX command_keys_by_device_made ON command_keys (device, made); "
            "DELETE FROM seeds WHERE name = 'command_key_sizes'");
        // Adds 320 rows of 90000 bytes, 28.8 MB in all, with six values each because the size
        // column is gone. Integer division puts up to 16 rows on a device: rows 16 to 31 fall to
        // gone1.
        db.run(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 320) INSERT INTO command_keys "
            "SELECT 'gone' || (i / 16), 'k' || i, 0, 'form', printf('%.*c', 90000, 'x'), ? FROM n",
            {*saved.options.time});
        // SQLite changes auto_vacuum to or from NONE in an existing file only when VACUUM rebuilds
        // it.
        db.script("PRAGMA auto_vacuum = NONE; VACUUM");
    }
    ASSERT_GT(std::filesystem::file_size(saved.file), small + (20U << 20));

    {
        const LocalServer server(saved.options);
        Device device(server.port(), cookie);
        EXPECT_EQ(device.send("shop.buy", kCabbage, "buy"), bought);
        EXPECT_EQ(keptReplies(saved), 1);
    }
    EXPECT_LT(std::filesystem::file_size(saved.file), small + (256U << 10));
}

TEST(KeptReplies, PagesThatForgottenRepliesLeaveGoBackToTheFileSystem) {
    const SavedWorld saved("forgotten-keys", "farmer");
    const auto small = [&] {
        const OpenWorld world(saved);
        return std::filesystem::file_size(saved.file);
    }();
    {
        Database db(saved.file);
        // Large replies of a day ago, forgotten a few at a time by the commands of the next day.
        db.run(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) INSERT INTO command_keys "
            "SELECT 'device' || (i / 4), 'k' || i, 1001, 'form', printf('%.*c', 90000, 'x'), ?, 90000 FROM n",
            {*saved.options.time});
    }
    ServerOptions options = saved.options;
    options.time = *options.time + 24 * 3600;
    {
        const LocalServer server(options);
        Device device(server.port());
        device.uuid = saved.uuid;
        device.login();
        // Most of the old rows must still be there after the start and the login, so that it is
        // the purchases that clear them. To get from over 15 MB to under 2 MB in 40 purchases,
        // each has to give back more than three rows on average.
        ASSERT_GT(std::filesystem::file_size(saved.file), small + (15U << 20));
        for (int i = 0; i < 40; ++i) {
            ASSERT_EQ(device.send("shop.buy", kCabbage, fmt::format("k{}", i)).at("res_code"), 0);
        }
    }
    EXPECT_LT(std::filesystem::file_size(saved.file), small + (2U << 20));
}

/// The server runs in a process of its own, which kills itself once the purchase has been committed.
TEST(KilledServer, APurchaseWhoseServerWasKilledBeforeItsReplyIsDoneOnceWhenRetried) {
    const SavedWorld saved("killed-purchase", "farmer");
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    // Forked before this test starts any server or device, so the child doesn't inherit a
    // half-used one.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Gone in any case, should the purchase never come.
        alarm(60);
        close(pipe[0]);
        try {
            LocalServer server(saved.options);
            server.control().inject("shop.buy", {.kind = Mishap::Kind::Kill});
            const int port = server.port();
            // Sent only once the server is up, so the parent's read also waits for it. The child
            // leaves by _exit, which skips the destructors and exit handlers of the test program
            // it was copied from.
            if (write(pipe[1], &port, sizeof port) != sizeof port) _exit(1);
            for (;;) pause();
        } catch (...) {
            _exit(1);
        }
    }
    // With the parent's write end closed, read returns 0 if the child dies early, where it would
    // otherwise wait forever.
    close(pipe[1]);
    int port = 0;
    ASSERT_EQ(read(pipe[0], &port, sizeof port), sizeof port);
    close(pipe[0]);

    Device device(port);
    device.uuid = saved.uuid;
    device.login();
    const auto owned = [](Device& on) {
        return rowWith(on.send("shop.get_product").at("products"), "id", 3).at("owned").get<int>();
    };
    const std::int64_t before = device.send("user.return").at("user_param").at("money");
    const int ownedBefore = owned(device);
    // Status 0 means that no reply came, so the device can't know whether it has bought.
    EXPECT_EQ(device.post("shop.buy", kCabbage, "k1").status, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Tells the intended kill from the alarm, which would end the child with SIGALRM, and from
    // _exit(1).
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    const LocalServer restarted(saved.options);
    // The same cookie makes this the same caller to the new server, without which k1 would not
    // match.
    Device again(restarted.port(), device.cookie());
    const Json reply = again.send("shop.buy", kCabbage, "k1");
    ASSERT_EQ(reply.at("res_code"), 0);
    EXPECT_EQ(reply.at("user_param").at("money"), before - kCabbagePrice);
    EXPECT_EQ(again.send("user.return").at("user_param").at("money"), before - kCabbagePrice);
    EXPECT_EQ(owned(again), ownedBefore + 1);
}

} // namespace
} // namespace grelo::server
