#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "localserver/local_server.h"
#include "localserver/test_control.h"

#include <fmt/format.h>

namespace grelo::server {
namespace {

namespace fs = std::filesystem;

/// A server on a world of its own in a file, and `players` prepared players "farmer" each logged in on a connection
/// of its own, as a game keeps it.
class SavedWorldServer {
public:
    explicit SavedWorldServer(bool syncEveryCommit, int players = 1)
        : folder_(fs::temp_directory_path() / fmt::format("grelo-commit-bench-{}", getpid())),
          server_(options(folder_, syncEveryCommit)) {
        for (int i = 0; i < players; ++i) {
            Player& player = players_.emplace_back(std::make_unique<httplib::Client>("127.0.0.1", server_.port()));
            player.client->set_keep_alive(true);
            const std::string uuid = server_.control().preparePlayer("farmer");
            server_.control().set("hold", {"money", "2000000000"});
            const auto login = player.client->Post("/vexo/", httplib::Params{{"api", "login"}, {"uuid", uuid}});
            if (!login || !login->has_header("Set-Cookie")) {
                throw std::runtime_error("The bench's player cannot log in.");
            }
            player.cookie = login->get_header_value("Set-Cookie");
        }
    }
    ~SavedWorldServer() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    /// Its result code.
    int send(httplib::Params fields, int player = 0) {
        fields.emplace("api", api_);
        Player& sender = players_.at(player);
        const auto reply = sender.client->Post("/vexo/", httplib::Headers{{"Cookie", sender.cookie}}, fields);
        if (!reply) throw std::runtime_error("The bench's server did not answer.");
        const auto code = reply->body.find("\"res_code\":");
        return code == std::string::npos ? -1 : std::atoi(reply->body.c_str() + code + 11);
    }
    void command(std::string api) { api_ = std::move(api); }
    /// Moves the server's clock on, so that the hour's bound on receipts never comes.
    std::int64_t later(std::int64_t seconds) {
        server_.control().setTime(now_ += seconds);
        return now_;
    }

private:
    static ServerOptions options(const fs::path& folder, bool syncEveryCommit) {
        fs::remove_all(folder);
        const fs::path programs = fs::canonical("/proc/self/exe").parent_path();
        return {.contentDir = programs.parent_path() / "content",
                .dataDir = folder,
                .time = kStart,
                .releasedOn = kStart,
                .seed = 1,
                .syncEveryCommit = syncEveryCommit};
    }

    static constexpr std::int64_t kStart = 1'744'700'000;
    struct Player {
        std::unique_ptr<httplib::Client> client;
        std::string cookie;
    };

    fs::path folder_;
    LocalServer server_;
    std::vector<Player> players_;
    std::string api_;
    std::int64_t now_ = kStart;
};

void check(benchmark::State& state, int code) {
    if (code != 0) state.SkipWithError(fmt::format("res_code {}", code).c_str());
}

/// Credits a purchase: the commit that must survive a power cut.
void verifyPurchase(benchmark::State& state) {
    SavedWorldServer world(state.range(0) != 0);
    world.command("billing.verify");
    int order = 0;
    for (auto _ : state) {
        const std::int64_t now = world.later(121);
        const std::string receipt =
            fmt::format(R"({{"orderId":"bench{}","productId":"gold_30","purchaseTime":{}}})", ++order, now * 1000);
        check(state, world.send({{"id", "1"}, {"data", receipt}, {"signature", "sandbox"}}));
    }
}

/// Buys one seed with money: an item credited.
void buyInTheShop(benchmark::State& state) {
    SavedWorldServer world(state.range(0) != 0);
    world.command("shop.buy");
    for (auto _ : state) check(state, world.send({{"id", "1"}, {"qty", "1"}}));
}

/// A plain write that credits nothing.
void setComment(benchmark::State& state) {
    SavedWorldServer world(state.range(0) != 0);
    world.command("user.set_comment");
    int count = 0;
    for (auto _ : state) check(state, world.send({{"comment", fmt::format("早安 {}", ++count)}, {"color", "1"}}));
}

/// Players writing at once, each on its connection: their commits take the world's one turn by turns, and each
/// reply waits for the disk to hold its commit.
void severalPlayersWrite(benchmark::State& state) {
    static std::unique_ptr<SavedWorldServer> world;
    // Before the loop, which every thread begins together and ends together.
    if (state.thread_index() == 0) {
        world = std::make_unique<SavedWorldServer>(state.range(0) != 0, state.threads());
        world->command("user.set_comment");
    }
    int count = 0;
    for (auto _ : state) {
        check(state, world->send({{"comment", fmt::format("早安 {}", ++count)}, {"color", "1"}}, state.thread_index()));
    }
    state.SetItemsProcessed(state.iterations());
    if (state.thread_index() == 0) world.reset();
}

/// A read, which commits nothing.
void readWarehouse(benchmark::State& state) {
    SavedWorldServer world(state.range(0) != 0);
    world.command("user.get_item");
    for (auto _ : state) check(state, world.send({{"id", "31"}}));
}

/// The same read a day later each time: the first command of a day looks at every ranking's periods, and publishes a
/// week's standings every seventh.
void readWarehouseEachDay(benchmark::State& state) {
    SavedWorldServer world(true);
    world.command("user.get_item");
    for (auto _ : state) {
        world.later(24 * 3600);
        check(state, world.send({{"id", "31"}}));
    }
}

// 1 syncs every commit (synchronous=FULL), 0 does not (NORMAL).
BENCHMARK(verifyPurchase)->ArgName("full")->Arg(0)->Arg(1)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(buyInTheShop)->ArgName("full")->Arg(0)->Arg(1)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(setComment)->ArgName("full")->Arg(0)->Arg(1)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(severalPlayersWrite)
    ->ArgName("full")
    ->Arg(0)
    ->Arg(1)
    ->Threads(8)
    ->Iterations(300)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(readWarehouse)->ArgName("full")->Arg(0)->Arg(1)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(readWarehouseEachDay)->Iterations(300)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace grelo::server
