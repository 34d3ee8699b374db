// The door's rule on the real door: the server's gate, real sockets, and floods of one local program generated from a
// seed, beside a registered player and newcomers who each must be served at their first try.
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <random>

#include "localserver/flood.h"
#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

using namespace std::chrono_literals;
using flood::Kind;
using Clock = std::chrono::steady_clock;

/// The largest package, which is more than the sockets hold, as its GET asks for it.
std::string largestPackage(const ServerOptions& options) {
    std::filesystem::path largest;
    for (const auto& file : std::filesystem::recursive_directory_iterator(options.contentDir / "packages")) {
        if (file.path().extension() == ".zip" && (largest.empty() || file.file_size() > file_size(largest))) {
            largest = file.path();
        }
    }
    return "/vexo/resource/" + relative(largest, options.contentDir / "packages").string();
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::ranges::sort(values);
    return values[values.size() / 2];
}

/// A flood of one program, as a seed makes it: its parts, and the door's bound it floods.
struct Schedule {
    std::vector<flood::Part> parts;
    /// 0 for the door the process's files allow.
    std::size_t bound = 0;

    std::string describe() const {
        std::string text = bound == 0 ? "the process's door:" : fmt::format("a door of {}:", bound);
        for (const flood::Part& part : parts) text += fmt::format(" {} {},", part.connections, nameOf(part.kind));
        return text;
    }
    int connections() const {
        int all = 0;
        for (const flood::Part& part : parts) all += part.connections;
        return all;
    }
};

/// The connections one flood may keep in this process, which holds both ends of each, the server's too.
int mostConnections() {
    return static_cast<int>(std::min<std::size_t>(flood::processFiles() / 2 - 600, 9000));
}

/// Any flood one program can make: one to three parts of any kind, bursts of silent connections up to the
/// process's files, past a small door's bound or within the process's own.
Schedule generate(std::uint32_t seed) {
    std::mt19937 random(seed);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution(low, high)(random); };
    const int most = mostConnections();
    Schedule schedule;
    schedule.bound = pick(0, 3) == 0 ? 0 : static_cast<std::size_t>(pick(48, 400));
    const int parts = pick(1, 3);
    for (int i = 0; i < parts; ++i) {
        const auto kind = static_cast<Kind>(pick(0, 5));
        // Silent ones cost the flood nothing to keep, and so come in the largest bursts.
        const int connections = kind == Kind::Silent       ? (pick(0, 2) == 0 ? most / 2 : pick(100, 3000))
                                : kind == Kind::SlowReader ? pick(1, 6)
                                                           : pick(20, 600);
        schedule.parts.push_back({kind, connections});
    }
    return schedule;
}

/// A registered player's command and a newcomer's first requests, quiet and then beside the flood.
struct Beside {
    explicit Beside(LocalServer& server) : server_(server), player_(server.port()) {
        player_.uuid = server.control().preparePlayer("farmer");
        player_.login();
    }

    /// Every try, timed; each must be served at its first try.
    void tryOnce(std::vector<double>& playerTimes, std::vector<double>& newcomerTimes, std::string& failed) {
        const auto timed = [&](Device& device, const std::string& api, const Fields& fields,
                               std::vector<double>& times) {
            const auto start = Clock::now();
            const Device::Response reply = device.post(api, fields);
            times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            const bool served = reply.status == 200 && reply.body.find("\"res_code\":0") != std::string::npos;
            if (!served && failed.empty())
                failed = fmt::format("{}: {} {}", api, reply.status, reply.body.substr(0, 80));
            return reply;
        };
        timed(player_, "user.mypage2", {}, playerTimes);
        Device newcomer(server_.port());
        const Device::Response issued = timed(newcomer, "issue_uuid", {}, newcomerTimes);
        const auto uuid = issued.body.find("\"uuid\":\"");
        if (uuid == std::string::npos) return;
        newcomer.uuid = issued.body.substr(uuid + 8, issued.body.find('"', uuid + 8) - uuid - 8);
        timed(newcomer, "login", {{"uuid", newcomer.uuid}}, newcomerTimes);
        timed(newcomer, "get_initial_avatar", {}, newcomerTimes);
    }

private:
    LocalServer& server_;
    Device player_;
};

TEST(FrontDoorFloodTest, BesideAnyFloodOfOneProgramEveryRequestSentWholeIsServedAtItsFirstTryAndReadRepliesComeWhole) {
    const bool print = std::getenv("GRELO_COSTS") != nullptr;
    constexpr std::uint32_t kSchedules = 10;
    for (std::uint32_t seed = 1; seed <= kSchedules; ++seed) {
        const Schedule schedule = generate(seed);
        SCOPED_TRACE(fmt::format("seed {}: {}", seed, schedule.describe()));
        ServerOptions options = ServerTest::options();
        options.connections = schedule.bound;
        options.devicesPerAddress = 0;
        options.registrationsPerAddress = 0;
        LocalServer server(options);
        Beside beside(server);
        std::vector<double> quietPlayer, quietNewcomer, playerTimes, newcomerTimes;
        std::string failed;
        for (int i = 0; i < 3; ++i) beside.tryOnce(quietPlayer, quietNewcomer, failed);
        ASSERT_EQ(failed, "") << "quiet";
        {
            flood::Flood flood(server.port(), schedule.parts, seed, largestPackage(options));
            flood.waitOpened(schedule.connections(), 10s);
            // Beside it for a while, and until the slow readers have had a download each.
            const auto start = Clock::now();
            const bool reads =
                std::ranges::any_of(schedule.parts, [](const auto& p) { return p.kind == Kind::SlowReader; });
            while (Clock::now() - start < 1500ms || (reads && flood.seen.whole == 0 && Clock::now() - start < 30s)) {
                beside.tryOnce(playerTimes, newcomerTimes, failed);
                std::this_thread::sleep_for(20ms);
            }
            flood.stop();
            EXPECT_EQ(failed, "") << "a request sent whole was not served at its first try";
            EXPECT_EQ(flood.seen.refused, 0) << "of the flood's own whole requests";
            EXPECT_EQ(flood.seen.cut, 0) << "of the replies whose clients read them";
            const bool delivers =
                std::ranges::any_of(schedule.parts, [](const auto& p) { return flood::delivers(p.kind); });
            if (delivers) EXPECT_GT(flood.seen.whole, 0);
            if (print) {
                std::printf(
                    "seed %u: %s opened %d; player %.1f ms against %.1f quiet (%zu tries), newcomer %.1f "
                    "against %.1f; the flood's whole %d\n",
                    seed, schedule.describe().c_str(), flood.seen.opened.load(), median(playerTimes),
                    median(quietPlayer), playerTimes.size(), median(newcomerTimes), median(quietNewcomer),
                    flood.seen.whole.load());
            }
        }
    }
}

} // namespace
} // namespace grelo::server
