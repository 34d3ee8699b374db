#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <thread>

#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

const Fields kCabbage{{"id", "3"}, {"qty", "1"}};
constexpr int kCabbagePrice = 45;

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
    EXPECT_EQ(money(), 100000 - 4 * kCabbagePrice);

    // A refusal is kept as well: the repeat of a purchase that was short of money does not buy once there is enough.
    set("hold money 10");
    ASSERT_EQ(buy("k3").at("res_code"), 2);
    set("hold money 1000");
    EXPECT_EQ(buy("k3").at("res_code"), 2);
    EXPECT_EQ(money(), 1000);
}

TEST_F(CommandKeys, AKeyGivenWithAnotherFormOrMalformedIsRefusedAndDoesNothing) {
    ASSERT_EQ(buy("k1").at("res_code"), 0);
    const std::int64_t before = cabbages();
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
    EXPECT_EQ(device.send("shop.buy", resent, "k1").at("res_code"), 0);
    EXPECT_EQ(cabbages(), before);
}

TEST_F(CommandKeys, AnotherCallersKeyNeverMatches) {
    ASSERT_EQ(buy("shared").at("res_code"), 0);
    Device other(server.port());
    other.uuid = server.control().preparePlayer("farmer");
    other.login();
    const std::int64_t before = other.send("user.return").at("user_param").at("money");
    ASSERT_EQ(other.send("shop.buy", kCabbage, "shared").at("res_code"), 0);
    EXPECT_EQ(other.send("user.return").at("user_param").at("money"), before - kCabbagePrice);
}

TEST_F(CommandKeys, KeysAreKeptForTheNewestSixteenCommandsOfACallerAndForADay) {
    ASSERT_EQ(buy("oldest").at("res_code"), 0);
    ASSERT_EQ(buy("second").at("res_code"), 0);
    for (int i = 0; i < 15; ++i) ASSERT_EQ(buy(fmt::format("k{}", i)).at("res_code"), 0);
    std::int64_t before = money();
    ASSERT_EQ(buy("second").at("res_code"), 0);
    EXPECT_EQ(money(), before);
    ASSERT_EQ(buy("oldest").at("res_code"), 0);
    EXPECT_EQ(money(), before - kCabbagePrice);

    wait(24 * 3600);
    before = money();
    ASSERT_EQ(buy("k14").at("res_code"), 0);
    EXPECT_EQ(money(), before - kCabbagePrice);
}

TEST_F(CommandKeys, RepeatsThatComeTogetherAreDoneOnceAndAllGetItsReply) {
    std::vector<Json> replies(4);
    std::vector<std::thread> senders;
    for (Json& reply : replies) {
        senders.emplace_back([&] { reply = Device(server.port(), device.cookie()).send("shop.buy", kCabbage, "k1"); });
    }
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

    std::string outfit;
    const Json avatars = newcomer.send("get_initial_avatar");
    for (const Json& id : avatars.at("equip").at(0)) {
        outfit += (outfit.empty() ? "" : ",") + std::to_string(id.get<int>());
    }
    const Fields registration{{"name", "阿禾"}, {"sex", "0"}, {"by", "1990"},    {"bm", "1"},
                              {"bd", "2"},      {"bp", "0"},  {"avatar", outfit}};
    const Json registered = newcomer.send("register", registration, "register");
    ASSERT_EQ(registered.at("res_code"), 0);
    EXPECT_EQ(newcomer.send("register", registration, "register"), registered);
}

/// The server runs in a process of its own, which kills itself once the purchase has been committed.
TEST(KilledServer, APurchaseWhoseServerWasKilledBeforeItsReplyIsDoneOnceWhenRetried) {
    const SavedWorld saved("killed-purchase", "farmer");
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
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
            if (write(pipe[1], &port, sizeof port) != sizeof port) _exit(1);
            for (;;) pause();
        } catch (...) {
            _exit(1);
        }
    }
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
    EXPECT_EQ(device.post("shop.buy", kCabbage, "k1").status, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    const LocalServer restarted(saved.options);
    Device again(restarted.port(), device.cookie());
    const Json reply = again.send("shop.buy", kCabbage, "k1");
    ASSERT_EQ(reply.at("res_code"), 0);
    EXPECT_EQ(reply.at("user_param").at("money"), before - kCabbagePrice);
    EXPECT_EQ(again.send("user.return").at("user_param").at("money"), before - kCabbagePrice);
    EXPECT_EQ(owned(again), ownedBefore + 1);
}

} // namespace
} // namespace grelo::server
