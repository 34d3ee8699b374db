// The front door's worst shapes, each sent nonstop from several connections, beside another player's user.mypage2:
// its time beside them against its quiet time, taken side by side, a quiet command and then a crowded one each
// iteration, so that a busy machine weighs on both. It reports; FrontDoorCostTest judges the steps by their counts.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <ctime>
#include <filesystem>
#include <thread>
#include <vector>

#include "localserver/flood.h"
#include "localserver/front_door_shapes.h"
#include "localserver/local_server.h"
#include "localserver/test_control.h"

namespace grelo::server {
namespace {

using namespace std::chrono_literals;
using namespace front_door;

constexpr int kSenders = 8;
/// The crowd stands for other programs: in this process its own threads must not take the cores from the server.
constexpr int kSendersNiceness = 10;

struct Shape {
    const char* name;
    std::string sent;
};

const std::vector<Shape>& shapes() {
    static const std::vector<Shape> all = [] {
        const std::string megabyte = formOf(1'000'000);
        return std::vector<Shape>{
            {"4,000 dropped Range lines before a megabyte", byLength(repeated("Range:\r\n", 4'000), megabyte)},
            {"4,000 kept lines before a megabyte", byLength(repeated("X-Abc:\r\n", 4'000), megabyte)},
            {"a megabyte by its length", byLength("", megabyte)},
            {"a form of 160,000 bytes in chunks of one byte", inChunks(formOf(160'000), 1)},
            {"a megabyte in chunks of one byte", inChunks(megabyte, 1)},
            {"a megabyte in chunks of 1,000 bytes", inChunks(megabyte, 1'000)},
            {"200,000 trailer lines", inChunks("api=data.get_version", 1'000, repeated("X:\r\n", 200'000))},
            {"a chunk's size line of 500,000 bytes in one write", std::string(kHead) +
                                                                      "Transfer-Encoding: chunked\r\n\r\n1;" +
                                                                      std::string(500'000, 'a') + "\r\na\r\n0\r\n\r\n"},
        };
    }();
    return all;
}

/// Sends the request in one write while taking the reply, until the server closes the connection.
void exchange(int port, std::string_view request) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(static_cast<std::uint16_t>(port))};
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        // A refused shape is not read to its end: the server closes it under the sender.
        std::jthread reader([fd] {
            std::array<char, 4096> reply{};
            while (::recv(fd, reply.data(), reply.size(), 0) > 0) {
            }
        });
        for (std::size_t sent = 0; sent < request.size();) {
            const ssize_t put = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
            if (put <= 0) break;
            sent += static_cast<std::size_t>(put);
        }
    }
    ::close(fd);
}

std::filesystem::path contentDir() {
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "content";
}

/// A server on a world in memory, and a prepared player logged in to it.
struct Door {
    Door()
        : server(ServerOptions{.contentDir = contentDir(), .time = 1767614400, .releasedOn = 1767614400, .seed = 1}) {
        player.set_read_timeout(60s);
        const std::string uuid = server.control().preparePlayer("farmer");
        const auto login = player.Post("/vexo/", httplib::Params{{"api", "login"}, {"uuid", uuid}});
        if (login && login->has_header("Set-Cookie")) cookie = login->get_header_value("Set-Cookie");
    }

    /// The milliseconds of a newcomer's issue_uuid; negative when it failed.
    static double newcomer(int port) {
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(60s);
        const auto start = std::chrono::steady_clock::now();
        const auto result = client.Post("/vexo/", httplib::Params{{"api", "issue_uuid"}});
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        const bool ok = result && result->status == 200 && result->body.find("\"uuid\"") != std::string::npos;
        return ok ? took.count() : -1;
    }

    /// The milliseconds of one user.mypage2; negative when it failed.
    double mypage() {
        const auto start = std::chrono::steady_clock::now();
        const auto result =
            player.Post("/vexo/", httplib::Headers{{"Cookie", cookie}}, httplib::Params{{"api", "user.mypage2"}});
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        const bool ok = result && result->status == 200 && result->body.find("\"res_code\":0") != std::string::npos;
        return ok ? took.count() : -1;
    }

    LocalServer server;
    httplib::Client player{"127.0.0.1", server.port()};
    std::string cookie;
};

double median(std::vector<double> values) {
    std::ranges::sort(values);
    return values.empty() ? 0 : values[values.size() / 2];
}

/// Another player's user.mypage2 beside kSenders connections sending shape `state.range(0)` nonstop, each iteration
/// one quiet and one beside them; its time is that beside them. `quiet_ms` and `beside_ms` are the medians, `ratio`
/// the one over the other, `sent` the shapes the crowd sent.
void BM_FrontDoorShapes(benchmark::State& state) {
    static Door door;
    const Shape& shape = shapes().at(static_cast<std::size_t>(state.range(0)));
    state.SetLabel(shape.name);
    std::atomic<bool> crowding = false;
    std::atomic<bool> stopping = false;
    std::atomic<int> sent = 0;
    std::vector<std::jthread> senders;
    for (int i = 0; i < kSenders; ++i) {
        senders.emplace_back([&] {
            setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kSendersNiceness);
            while (!stopping) {
                if (!crowding) {
                    std::this_thread::sleep_for(5ms);
                    continue;
                }
                exchange(door.server.port(), shape.sent);
                ++sent;
            }
        });
    }
    std::vector<double> quiet;
    std::vector<double> beside;
    for (auto _ : state) {
        // Once the crowd's last requests have been let go, the player quietly; then beside the crowd, once it is at it.
        crowding = false;
        std::this_thread::sleep_for(300ms);
        quiet.push_back(door.mypage());
        crowding = true;
        std::this_thread::sleep_for(300ms);
        beside.push_back(door.mypage());
        if (quiet.back() < 0 || beside.back() < 0) state.SkipWithError("user.mypage2 failed");
        state.SetIterationTime(beside.back() / 1000);
    }
    stopping = true;
    senders.clear();
    state.counters["quiet_ms"] = median(quiet);
    state.counters["beside_ms"] = median(beside);
    state.counters["ratio"] = median(beside) / std::max(median(quiet), 1e-3);
    state.counters["sent"] = sent.load();
}

struct Flooded {
    const char* name;
    std::vector<flood::Part> parts;
    flood::Forks forks = {};
};

/// The floods of one program that once refused a newcomer, cut a reply or held a player, as the door's test keeps
/// them, within the process's files.
const std::vector<Flooded>& floods() {
    using flood::Kind;
    static const std::vector<Flooded> all = {
        {"2,400 silent connections, coming back", {{Kind::Silent, 2400}}},
        {"4,200 silent connections, coming back", {{Kind::Silent, 4200}}},
        {"1,040 whole commands whose clients go", {{Kind::Gone, 1040}}},
        {"520 senders in pieces and 3 slow readers", {{Kind::InPieces, 520}, {Kind::SlowReader, 3}}},
        {"40 commands in two writes beside 2,800 silent", {{Kind::TwoWrites, 40}, {Kind::Silent, 2800}}},
        {"300 pipelined", {{Kind::Pipelined, 300}}},
        {"5,000 pipelined", {{Kind::Pipelined, 5000}}},
        {"19,000 pipelined", {{Kind::Pipelined, 19000}}},
        {"300 processes of 6 pipelined", {{Kind::Pipelined, 1800}}, {.processes = 300}},
        {"500 processes of 4 pipelined, each for about a second", {{Kind::Pipelined, 2000}}, {500, 1s}},
        {"1,100 slow downloads beside 1,500 pipelined", {{Kind::Sipping, 1100}, {Kind::Pipelined, 1500}}},
    };
    return all;
}

/// Another player's user.mypage2 and a newcomer's issue_uuid beside flood `state.range(0)`, each iteration once
/// quiet and once beside it, the flood kept running: `ratio` and `newcomer_ratio` are the medians' over the quiet
/// ones, `refused` the tries not served, `flood_whole` and `flood_cut` the flood's own replies that were read.
void BM_FrontDoorFloods(benchmark::State& state) {
    const Flooded& flooded = floods().at(static_cast<std::size_t>(state.range(0)));
    state.SetLabel(flooded.name);
    Door door;
    std::vector<double> quiet, beside, newcomerQuiet, newcomerBeside;
    int refused = 0;
    for (int i = 0; i < 5; ++i) {
        quiet.push_back(door.mypage());
        newcomerQuiet.push_back(Door::newcomer(door.server.port()));
    }
    flood::Program flood(door.server.port(), flooded.parts, 1, "/vexo/resource/AVATAR/hair.zip", flooded.forks);
    std::this_thread::sleep_for(1s);
    for (auto _ : state) {
        beside.push_back(door.mypage());
        newcomerBeside.push_back(Door::newcomer(door.server.port()));
        refused += (beside.back() < 0 ? 1 : 0) + (newcomerBeside.back() < 0 ? 1 : 0);
        state.SetIterationTime(std::max(beside.back(), 0.0) / 1000);
        std::this_thread::sleep_for(100ms);
    }
    flood.stop();
    state.counters["quiet_ms"] = median(quiet);
    state.counters["beside_ms"] = median(beside);
    state.counters["ratio"] = median(beside) / std::max(median(quiet), 1e-3);
    state.counters["newcomer_ms"] = median(newcomerBeside);
    state.counters["newcomer_ratio"] = median(newcomerBeside) / std::max(median(newcomerQuiet), 1e-3);
    state.counters["refused"] = refused;
    state.counters["flood_whole"] = flood.seen.whole.load();
    state.counters["flood_cut"] = flood.seen.cut.load() + flood.seen.refused.load();
}

BENCHMARK(BM_FrontDoorFloods)->DenseRange(0, 10)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK(BM_FrontDoorShapes)->DenseRange(0, 7)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace grelo::server
