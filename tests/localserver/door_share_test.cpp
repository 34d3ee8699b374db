// The door's shares on the real door: a registered player beside the nameless commands of any number of programs,
// counted by what the workers took before the player's command.
#include <fmt/format.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "localserver/raw_socket.h"
#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kWorkers = 8;

std::string nameless(std::string_view api) {
    return fmt::format(
        "POST /vexo/ HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
        "Content-Length: {}\r\n\r\napi={}",
        api.size() + 4, api);
}

/// A program forked from this one that keeps `commands` whole nameless commands waiting, each on a connection of its
/// own, until it is let go. It calls only what a child of a process of many threads may.
class WaitingProgram {
public:
    WaitingProgram(int port, int commands, const std::string& request) {
        int told[2];
        EXPECT_EQ(pipe(told), 0);
        sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(static_cast<std::uint16_t>(port))};
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        pid_ = fork();
        if (pid_ == 0) {
            // None of this process's files, whose server's ends would keep its connections open past their close.
            dup2(told[0], STDIN_FILENO);
            close_range(STDERR_FILENO + 1, ~0U, 0);
            for (int i = 0; i < commands; ++i) {
                const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
                if (fd < 0 || connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
                    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) {
                    _exit(2);
                }
            }
            char byte = 0;
            [[maybe_unused]] const auto got = ::read(STDIN_FILENO, &byte, 1);
            _exit(0);
        }
        close(told[0]);
        go_ = told[1];
    }
    ~WaitingProgram() {
        close(go_);
        int status = 0;
        waitpid(pid_, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the waiting program ended with " << status;
    }
    WaitingProgram(const WaitingProgram&) = delete;
    WaitingProgram& operator=(const WaitingProgram&) = delete;

private:
    pid_t pid_ = -1;
    int go_ = -1;
};

std::size_t all(const std::map<std::string, std::size_t>& waiting) {
    std::size_t sum = 0;
    for (const auto& [client, count] : waiting) sum += count;
    return sum;
}

/// Waits until `holds` holds of the requests waiting for a worker, or 20 s; what waited then.
std::map<std::string, std::size_t> waitFor(
    LocalServer& server, const std::function<bool(const std::map<std::string, std::size_t>&)>& holds) {
    std::map<std::string, std::size_t> now = server.waiting();
    for (const auto due = Clock::now() + 20s; !holds(now) && Clock::now() < due; std::this_thread::sleep_for(2ms)) {
        now = server.waiting();
    }
    return now;
}

// Each program a line of its own that started level put a player behind one command of every program, however many
// forked; now they share one place beside the player, which has asked less than the flood.
TEST(DoorShareTest, ARegisteredPlayerWaitsBehindAFewNamelessCommandsWhateverTheNumberOfTheirPrograms) {
    struct Case {
        int programs;
        int commandsEach;
    };
    for (const Case& shape : {Case{1, 300}, Case{100, 3}}) {
        SCOPED_TRACE(fmt::format("{} programs of {} commands", shape.programs, shape.commandsEach));
        LocalServer server(ServerTest::options());
        Device holder(server.port()), player(server.port());
        holder.uuid = server.control().preparePlayer("farmer");
        holder.login();
        player.uuid = server.control().preparePlayer("farmer");
        player.login();
        // The flood has been at it: its commands are what its share asked lately.
        for (int i = 0; i < 100; ++i) ASSERT_EQ(Device(server.port()).post("data.get_version").status, 200);
        // Another player holds every worker, so that the order is the line's.
        std::string held = nameless("data.get_version");
        held.insert(held.find("\r\n") + 2, "Cookie: " + holder.cookie() + "\r\n");
        const auto holding = holdEveryWorker(server, held);
        ASSERT_EQ(server.control().stalledRequests(), static_cast<int>(kWorkers));

        const auto waiting = static_cast<std::size_t>(shape.programs * shape.commandsEach);
        std::vector<std::unique_ptr<WaitingProgram>> programs;
        for (int i = 0; i < shape.programs; ++i) {
            programs.push_back(
                std::make_unique<WaitingProgram>(server.port(), shape.commandsEach, nameless("data.get_version")));
        }
        ASSERT_EQ(all(waitFor(server, [&](const auto& now) { return all(now) == waiting; })), waiting);
        // Told apart by their programs, each of a few files.
        if (shape.programs > 1) {
            const auto lines = waitFor(server, [&](const auto& now) {
                return std::ranges::count_if(
                           now, [](const auto& line) { return line.first.starts_with("program "); }) >= shape.programs;
            });
            ASSERT_GE(std::ranges::count_if(lines, [](const auto& line) { return line.first.starts_with("program "); }),
                      shape.programs);
        }

        Device::Response reply;
        std::thread asking([&] { reply = player.post("user.mypage2"); });
        ASSERT_EQ(all(waitFor(server, [&](const auto& now) { return all(now) == waiting + 1; })), waiting + 1);
        server.control().takeWork();
        server.control().heal();
        asking.join();
        EXPECT_EQ(reply.status, 200);
        std::optional<std::int64_t> ahead;
        for (const Work& work : server.control().takeWork()) {
            if (work.target == "user.mypage2") ahead = work.ahead;
        }
        ASSERT_TRUE(ahead.has_value());
        EXPECT_LE(*ahead, static_cast<std::int64_t>(kWorkers)) << "nameless commands taken before the player's";
        programs.clear();
    }
}

} // namespace
} // namespace grelo::server
