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
    Door() : server(ServerOptions{.contentDir = contentDir(), .time = 1767614400, .seed = 1}) {
        player.set_read_timeout(60s);
        const std::string uuid = server.control().preparePlayer("farmer");
        const auto login = player.Post("/vexo/", httplib::Params{{"api", "login"}, {"uuid", uuid}});
        if (login && login->has_header("Set-Cookie")) cookie = login->get_header_value("Set-Cookie");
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

BENCHMARK(BM_FrontDoorShapes)->DenseRange(0, 7)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace grelo::server
