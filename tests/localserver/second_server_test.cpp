#include <atomic>
#include <thread>

#include "localserver/core/database.h"
#include "localserver/server_fixture.h"

// Two servers on one world folder share its file: while one holds the world, as through a long command, the other
// waits for it, and past its patience tells the game to come back rather than answer what the game cannot read.
namespace grelo::server {
namespace {

constexpr auto kPatience = std::chrono::milliseconds(50);

/// What another server does while it walks the world: it holds the world's lock until let go.
struct OtherServer {
    explicit OtherServer(const SavedWorld& world) : db(world.file), holding(std::make_unique<Transaction>(db)) {}
    void letGo() {
        holding->commit();
        holding.reset();
    }

    Database db;
    std::unique_ptr<Transaction> holding;
};

TEST(SecondServer, ACommandThatWaitsPastItsPatienceIsToldToComeBackAndItsRetryIsDoneOnce) {
    SavedWorld world("second-server-command", "farmer");
    world.options.worldPatience = kPatience;
    OpenWorld open(world);
    const auto money = [&] { return open.device.send("user.return").at("user_param").at("money").get<int>(); };
    const int before = money();
    const Fields purchase{{"id", "3"}, {"qty", "1"}};

    OtherServer other(world);
    const Device::Response told = open.device.post("shop.buy", purchase, "a-purchase");
    EXPECT_EQ(told.status, 503) << told.body;
    EXPECT_EQ(told.body.find("res_code"), std::string::npos) << told.body;

    other.letGo();
    EXPECT_EQ(money(), before) << "nothing of the command that was told to come back was done";
    for (int send = 0; send < 2; ++send) {
        const Json done = open.device.send("shop.buy", purchase, "a-purchase");
        EXPECT_EQ(done.at("res_code"), 0);
        EXPECT_TRUE(done.contains("request_dttm"));
    }
    EXPECT_LT(money(), before);
    EXPECT_EQ(money(), open.device.send("shop.buy", purchase, "a-purchase").at("user_param").at("money"))
        << "bought once";
}

TEST(SecondServer, AStartWhileAnotherHoldsTheWorldWaitsForItAndThenServes) {
    SavedWorld world("second-server-start", "farmer");
    world.options.worldPatience = kPatience;
    OtherServer other(world);
    std::atomic<bool> started = false;
    std::unique_ptr<LocalServer> second;
    std::thread starting([&] {
        second = std::make_unique<LocalServer>(world.options);
        started = true;
    });
    // Several of its patience go by: it cannot have the world, and must not give up on it.
    std::this_thread::sleep_for(6 * kPatience);
    EXPECT_FALSE(started);
    other.letGo();
    starting.join();
    ASSERT_TRUE(second);
    Device device(second->port());
    device.uuid = world.uuid;
    EXPECT_EQ(device.login().at("res_code"), 0);
}

} // namespace
} // namespace grelo::server
