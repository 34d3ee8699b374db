// The door's rule on the real door: the server's gate, real sockets, and floods of one local program generated from a
// seed, beside a registered player and newcomers who each must be served at their first try.
#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>

#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "localserver/door/admission.h"
#include "localserver/door/local_programs.h"
#include "localserver/flood.h"
#include "localserver/raw_socket.h"
#include "localserver/server_fixture.h"
#include "localserver/waiting_program.h"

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
    /// 0 for the process's files.
    std::size_t files = 0;

    std::string describe() const {
        std::string text = bound == 0 ? "the process's door" : fmt::format("a door of {}", bound);
        text += files == 0 ? ":" : fmt::format(" in {} files:", files);
        for (const flood::Part& part : parts) text += fmt::format(" {} {},", part.connections, nameOf(part.kind));
        return text;
    }
    int connections() const {
        int all = 0;
        for (const flood::Part& part : parts) all += part.connections;
        return all;
    }
};

/// The connections one flood may keep: the flood's program holds its ends, and this process the server's, within its
/// files and those the server keeps for itself; and no more than leaves the machine's ports of the loopback (some
/// 28,000) to the tests that run beside it.
int mostConnections() {
    return static_cast<int>(std::min<std::size_t>(flood::processFiles() - 600, 6000));
}

/// What one program may hold past the door's files: a program has the same bound of files as the server, which
/// keeps this many for itself.
constexpr int kBeyondTheFiles = 256;

/// Any flood one program can make: one to three parts of any kind, bursts of silent connections up to the
/// process's files or past the door's, whose files are then few, or past a door's bound of connections.
Schedule generate(std::uint32_t seed) {
    std::mt19937 random(seed);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution(low, high)(random); };
    Schedule schedule;
    const int door = pick(0, 3);
    // Within the process's files, past a few, or past a bound of connections by a few times.
    if (door == 1) schedule.files = static_cast<std::size_t>(pick(300, 1500));
    if (door == 2) schedule.bound = static_cast<std::size_t>(pick(48, 400));
    const int most = door == 1   ? static_cast<int>(schedule.files) + kBeyondTheFiles
                     : door == 2 ? 4 * static_cast<int>(schedule.bound)
                                 : mostConnections();
    const int parts = pick(1, 3);
    for (int i = 0; i < parts; ++i) {
        const auto kind = static_cast<Kind>(pick(0, 5));
        // Silent ones cost the flood nothing to keep, and so come in the largest bursts.
        const int connections = kind == Kind::Silent       ? (pick(0, 1) == 0 ? most : pick(100, most))
                                : kind == Kind::SlowReader ? pick(1, 6)
                                                           : pick(20, 600);
        schedule.parts.push_back({kind, connections});
    }
    // The parts together are what one program may hold.
    const int all = schedule.connections();
    if (all > most) {
        for (flood::Part& part : schedule.parts) part.connections = std::max(1, part.connections * most / all);
    }
    return schedule;
}

/// A command sent as the game sends it, in one write on a connection of its own, and what came back.
struct Sent {
    /// This busy process wrote it only past a newcomer's grace after it began to connect, so that the door may
    /// rightly have taken it for silent: not a request sent whole.
    bool late = false;
    int status = 0;
    std::string cookie;
    std::string body;
};

Sent post(int port, const std::string& cookie, const std::string& form) {
    const auto began = Clock::now();
    const Socket socket(port);
    socket.send(
        fmt::format("POST /vexo/ HTTP/1.1\r\nHost: 127.0.0.1\r\n{}Content-Type: application/x-www-form-urlencoded"
                    "\r\nContent-Length: {}\r\n\r\n{}",
                    cookie.empty() ? "" : "Cookie: " + cookie + "\r\n", form.size(), form));
    Sent sent{.late = Clock::now() - began >= Admission::kGrace};
    const std::string reply = socket.readToEnd(30s).value_or("");
    const std::size_t end = reply.find("\r\n\r\n");
    if (!reply.starts_with("HTTP/1.1 ") || end == std::string::npos) return sent;
    std::from_chars(reply.data() + 9, reply.data() + reply.size(), sent.status);
    if (const std::size_t at = reply.find("\r\nSet-Cookie: "); at < end) {
        const std::size_t from = at + 14;
        sent.cookie = reply.substr(from, reply.find("\r\n", from) - from);
    }
    sent.body = reply.substr(end + 4);
    return sent;
}

/// A registered player's command and a newcomer's first requests, quiet and then beside the flood.
struct Beside {
    explicit Beside(LocalServer& server) : server_(server) {
        Device player(server.port());
        player.uuid = server.control().preparePlayer("farmer");
        player.login();
        player_ = player.cookie();
    }

    /// Every try, timed; each that this process sent whole must be served at its first try.
    void tryOnce(std::vector<double>& playerTimes, std::vector<double>& newcomerTimes, std::string& failed) {
        const auto timed = [&](std::string& cookie, const std::string& form, std::vector<double>& times) {
            const auto start = Clock::now();
            const Sent reply = post(server_.port(), cookie, form);
            times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            if (!reply.cookie.empty()) cookie = reply.cookie;
            const bool served = reply.status == 200 && reply.body.find("\"res_code\":0") != std::string::npos;
            if (reply.late) {
                ++late;
                return reply;
            }
            ++judged;
            if (!served && failed.empty())
                failed = fmt::format("{}: {} {}", form, reply.status, reply.body.substr(0, 80));
            return reply;
        };
        timed(player_, "api=user.mypage2", playerTimes);
        std::string newcomer;
        const Sent issued = timed(newcomer, "api=issue_uuid", newcomerTimes);
        const auto uuid = issued.body.find("\"uuid\":\"");
        if (uuid == std::string::npos) return;
        timed(newcomer, "api=login&uuid=" + issued.body.substr(uuid + 8, issued.body.find('"', uuid + 8) - uuid - 8),
              newcomerTimes);
        timed(newcomer, "api=get_initial_avatar", newcomerTimes);
        for (const Work& work : server_.control().takeWork()) {
            if (work.target == "issue_uuid" || work.target == "login" || work.target == "get_initial_avatar") {
                newcomersAhead.push_back(work.ahead);
            }
        }
    }

    /// How many requests the workers took from the line while each of the newcomers' waited there.
    std::vector<std::int64_t> newcomersAhead;
    /// The tries judged, and those this process wrote past their grace.
    int judged = 0;
    int late = 0;

private:
    LocalServer& server_;
    /// The player's cookie.
    std::string player_;
};

/// Runs the flood beside a registered player and newcomers, and holds that each of their requests, and each of the
/// flood's own that is sent whole and read, is served at its first try and comes whole. GRELO_COSTS=1 prints their
/// times against their quiet ones, which the bench weighs.
void expectServedBeside(const Schedule& schedule, std::uint32_t seed) {
    SCOPED_TRACE(fmt::format("seed {}: {}", seed, schedule.describe()));
    ServerOptions options = ServerTest::options();
    options.connections = schedule.bound;
    options.files = schedule.files;
    options.devicesPerAddress = 0;
    options.registrationsPerAddress = 0;
    LocalServer server(options);
    Beside beside(server);
    std::vector<double> quietPlayer, quietNewcomer, playerTimes, newcomerTimes;
    std::string failed;
    for (int i = 0; i < 3; ++i) beside.tryOnce(quietPlayer, quietNewcomer, failed);
    ASSERT_EQ(failed, "") << "quiet";
    beside.newcomersAhead.clear();
    beside.judged = 0;
    flood::Program flood(server.port(), schedule.parts, seed, largestPackage(options));
    flood.waitOpened(schedule.connections(), 10s);
    // Beside it for a while, and until the flood has sent a request whole and read its reply: on a busy machine its
    // program, which runs at a lower priority, may write every last piece past its grace for a while.
    const auto start = Clock::now();
    const bool delivers = std::ranges::any_of(schedule.parts, [](const auto& p) { return flood::delivers(p.kind); });
    const auto more = [&] { return beside.judged == 0 || (delivers && flood.seen.whole == 0); };
    while (Clock::now() - start < 1500ms || (more() && Clock::now() - start < 60s)) {
        beside.tryOnce(playerTimes, newcomerTimes, failed);
        std::this_thread::sleep_for(20ms);
    }
    flood.stop();
    EXPECT_EQ(failed, "") << "a request sent whole was not served at its first try";
    EXPECT_GT(beside.judged, 0) << beside.late << " written past their grace";
    // What the flood's busy program wrote only past a grace after it connected is not a request sent whole.
    EXPECT_EQ(flood.seen.refused, 0) << "of the flood's own whole requests";
    EXPECT_EQ(flood.seen.cut, 0) << "of the replies whose clients read them";
    if (delivers) EXPECT_GT(flood.seen.whole, 0) << "of the flood's own, late " << flood.seen.late;
    if (std::getenv("GRELO_COSTS") != nullptr) {
        std::vector<double> ahead(beside.newcomersAhead.begin(), beside.newcomersAhead.end());
        std::printf(
            "seed %u: %s opened %d; player %.1f ms against %.1f quiet (%zu tries), newcomer %.1f against %.1f, "
            "%.0f ahead (most %.0f); the flood's whole %d, late %d\n",
            seed, schedule.describe().c_str(), flood.seen.opened.load(), median(playerTimes), median(quietPlayer),
            playerTimes.size(), median(newcomerTimes), median(quietNewcomer), median(ahead),
            ahead.empty() ? 0.0 : *std::ranges::max_element(ahead), flood.seen.whole.load(), flood.seen.late.load());
    }
}

TEST(FrontDoorFloodTest, BesideAnyFloodOfOneProgramEveryRequestSentWholeIsServedAtItsFirstTryAndReadRepliesComeWhole) {
    for (std::uint32_t seed = 1; seed <= 10; ++seed) expectServedBeside(generate(seed), seed);
}

// Each flood that once refused a newcomer or a player, or cut a reply that its client read.
TEST(FrontDoorFloodTest, TheFloodsThatOnceRefusedOrCutAreMet) {
    const int most = mostConnections();
    const std::vector<Schedule> shapes = {
        // Silent connections opened at once, past what the old door held and past the files: the grace ends on a
        // timer, and the accepting thread waits for it rather than turning the newcomer away.
        {{{Kind::Silent, 2400}}, 0, 0},
        {{{Kind::Silent, 800 + kBeyondTheFiles}}, 0, 800},
        // Whole commands whose clients go and come back: each frees its place at once.
        {{{Kind::Gone, 1040}}, 0, 0},
        {{{Kind::Gone, 600}}, 0, 500},
        // Silent connections that come back, up to what this process may hold and past the files.
        {{{Kind::Silent, std::min(4200, most)}}, 0, 0},
        {{{Kind::Silent, 1000 + kBeyondTheFiles}}, 0, 1000},
        // Downloads read 512 KB every 100 ms through a narrow window, beside a door full of senders in pieces.
        {{{Kind::InPieces, 520}, {Kind::SlowReader, 3}}, 512, 0},
        // Commands written in two writes beside a crowd that holds places.
        {{{Kind::TwoWrites, 40}, {Kind::Silent, 2800}}, 0, 0},
        {{{Kind::TwoWrites, 40}, {Kind::InPieces, 600}}, 256, 0},
    };
    std::uint32_t seed = 100;
    for (const Schedule& shape : shapes) expectServedBeside(shape, seed++);
}

/// The entries of one of this process's folders in `/proc/self`.
int entriesOf(const char* folder) {
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++entries;
    return entries;
}

/// Whether a connection to `port` of the loopback is refused.
bool refused(int port) {
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(static_cast<std::uint16_t>(port))};
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool refused =
        ::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 && errno == ECONNREFUSED;
    ::close(probe);
    return refused;
}

// A server stops beside a flood that keeps connecting, its accepting threads taking connections or waiting for
// room, and leaves no thread or file behind; once stopped, its port takes no connection, though the flood still
// tries. A quiet server stops too, its accepting threads let go by the stop itself, not by a connection after it.
// Before, a request read whole as the stop began was put in a line that no worker took any more, and its socket was
// left open: one or two in three such stops, each after the whole drain.
TEST(FrontDoorFloodTest, AServerStopsBesideAFloodAndLeavesNoThreadOrSocketBehind) {
    struct Case {
        bool flooded;
        /// 0 for the process's door; a small one has the accepting threads wait for room as the flood fills it.
        std::size_t files;
    };
    for (const Case& c : {Case{true, 0}, Case{true, 300}, Case{false, 0}}) {
        SCOPED_TRACE(fmt::format("flooded {}, files {}", c.flooded, c.files));
        const int threads = entriesOf("/proc/self/task"), opened = entriesOf("/proc/self/fd");
        ServerOptions options = ServerTest::options();
        options.files = c.files;
        std::optional<LocalServer> server(std::in_place, options);
        const int port = server->port();
        if (c.flooded) {
            flood::Program flood(port, {{Kind::Silent, 400}, {Kind::Gone, 400}, {Kind::Pipelined, 200}}, 31, {},
                                 {.processes = 4});
            ASSERT_TRUE(flood.waitOpened(2000, 30s)) << flood.seen.opened;
            server.reset();
            flood.waitOpened(flood.seen.opened + 100, 2s);
            EXPECT_TRUE(refused(port));
        } else {
            server.reset();
            EXPECT_TRUE(refused(port));
        }
        EXPECT_EQ(entriesOf("/proc/self/task"), threads);
        EXPECT_EQ(entriesOf("/proc/self/fd"), opened);
    }
}

TEST(FrontDoorFloodTest, AClientThatGoesWhileItsRequestWaitsFreesItsPlaceAtOnce) {
    LocalServer server(ServerTest::options());
    const std::string request =
        "POST /vexo/ HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
        "Content-Length: 20\r\n\r\napi=data.get_version";
    const auto stalled = holdEveryWorker(server, request);
    ASSERT_EQ(server.control().stalledRequests(), 8);
    // Whole commands waiting in line, whose clients go: the server closes its end while every worker is still held.
    // Each by its number and its socket's inode: once closed, its number may be taken again by any file the process
    // opens meanwhile, as the finder of programs does.
    std::vector<std::pair<int, ino_t>> ends;
    {
        std::vector<std::unique_ptr<Socket>> gone;
        for (int i = 0; i < 5; ++i) {
            gone.push_back(std::make_unique<Socket>(server.port()));
            gone.back()->send(request);
            int end = -1;
            for (const auto due = Clock::now() + 10s; end < 0 && Clock::now() < due; std::this_thread::sleep_for(1ms)) {
                end = gone.back()->serverEnd();
            }
            ASSERT_GE(end, 0) << i;
            // Read whole and in line before its client goes.
            int unread = 1;
            for (const auto due = Clock::now() + 10s; unread > 0 && Clock::now() < due;
                 std::this_thread::sleep_for(1ms)) {
                ioctl(end, FIONREAD, &unread);
            }
            ASSERT_EQ(unread, 0) << i;
            struct stat status {};
            ASSERT_EQ(fstat(end, &status), 0) << i;
            ends.emplace_back(end, status.st_ino);
        }
    }
    const auto open = [&] {
        return std::ranges::count_if(ends, [](const auto& end) {
            struct stat status {};
            return fstat(end.first, &status) == 0 && status.st_ino == end.second;
        });
    };
    for (const auto due = Clock::now() + 10s; open() > 0 && Clock::now() < due;) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(open(), 0) << "of the connections whose clients went";
    EXPECT_EQ(server.control().stalledRequests(), 8);
    server.control().heal();
}

/// A newcomer's program: it sends one request and takes its reply, and ends with 0 once that is a 200. Forked as
/// `WaitingProgram` is, in a job of its own, it holds none of this process's files.
pid_t newcomerProgram(int port, std::string_view request) {
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(static_cast<std::uint16_t>(port))};
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const pid_t pid = fork();
    if (pid != 0) {
        setpgid(pid, pid);
        return pid;
    }
    setpgid(0, 0);
    close_range(STDERR_FILENO + 1, ~0U, 0);
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0 || connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) {
        _exit(2);
    }
    constexpr std::string_view kServed = "HTTP/1.1 200 ";
    char start[16] = {};
    std::size_t got = 0;
    for (ssize_t piece = 1; got < kServed.size() && piece > 0;
         got += static_cast<std::size_t>(std::max<ssize_t>(piece, 0))) {
        piece = ::recv(fd, start + got, kServed.size() - got, 0);
    }
    _exit(got == kServed.size() && std::string_view(start, got) == kServed ? 0 : 1);
}

/// The requests waiting for a worker, once `waiting` holds of them, or what waited after 10 s.
std::map<std::string, std::size_t> waitedFor(LocalServer& server,
                                             const std::function<bool(std::map<std::string, std::size_t>&)>& waiting) {
    std::map<std::string, std::size_t> now = server.waiting();
    for (const auto due = Clock::now() + 10s; !waiting(now) && Clock::now() < due; std::this_thread::sleep_for(1ms)) {
        now = server.waiting();
    }
    return now;
}

// A newcomer's first command, without a name, waits as its own program's, not behind the hundreds another program
// keeps waiting: whether that program is one of a few files, told apart, or holds a crowd of them and stays its
// address. The workers are held until both wait, so that the order is the line's, and counted.
TEST(FrontDoorFloodTest, ANewcomersCommandGoesBeforeTheCommandsAnotherProgramKeepsWaiting) {
    constexpr int kWaiting = 200;
    const std::string request =
        "POST /vexo/ HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
        "Content-Length: 20\r\n\r\napi=data.get_version";
    flood::processFiles();
    for (const bool crowd : {false, true}) {
        SCOPED_TRACE(crowd ? "a program of a crowd of files" : "a program of a few files");
        LocalServer server(ServerTest::options());
        const auto held = holdEveryWorker(server, request);
        ASSERT_EQ(server.control().stalledRequests(), kWorkers);
        const int files = crowd ? static_cast<int>(LocalPrograms::kCrowdOfFiles) : 0;
        WaitingProgram other(server.port(), kWaiting, request, files);
        // Only one that waits behind others is looked up: the other program's first stays its address's.
        const std::string others = crowd ? "address 127.0.0.1" : LocalPrograms::nameOf(other.pid());
        const std::size_t told = crowd ? kWaiting : kWaiting - 1;
        const auto all = [&](auto& waiting) { return waiting[others] == told; };
        ASSERT_EQ(waitedFor(server, all)[others], told) << "of the other program's, in line";

        // From a program of its own: the workers' held requests are this one's, and are charged the time they were
        // held once they are let go.
        const pid_t newcomer = newcomerProgram(
            server.port(),
            "POST /vexo/ HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
            "Content-Length: 14\r\n\r\napi=issue_uuid");
        const std::string mine = LocalPrograms::nameOf(newcomer);
        const auto both = [&](auto& waiting) { return all(waiting) && waiting[mine] == 1; };
        ASSERT_EQ(waitedFor(server, both)[mine], 1U) << "the newcomer's, in its program's line";
        server.control().takeWork();
        server.control().heal();
        int status = 0;
        waitpid(newcomer, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the newcomer's reply: " << status;
        // Each worker takes one as it is freed: a program never served stands level with the newcomer and goes first,
        // until the work of its first is charged, so at most one round of the others' goes before the newcomer's.
        std::optional<std::int64_t> ahead;
        for (const Work& work : server.control().takeWork()) {
            if (work.target == "issue_uuid") ahead = work.ahead;
        }
        ASSERT_TRUE(ahead.has_value());
        EXPECT_LE(*ahead, static_cast<std::int64_t>(kWorkers)) << "of the other program's taken before it";
    }
}

// A program that comes to wait stands level with the lowest of those waiting, not at 0: else a flood of programs
// that each live for one command would each go before a program that has asked anything, as a newcomer's game has
// after its first command. The workers are held until all wait, and whose command each takes is counted.
TEST(FrontDoorFloodTest, ProgramsBornWhileOthersWaitGoBehindTheLowestOfThem) {
    constexpr int kBorn = 6;
    const auto form = [](std::string_view api) {
        return fmt::format(
            "POST /vexo/ HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded"
            "\r\nContent-Length: {}\r\n\r\napi={}",
            api.size() + 4, api);
    };
    const std::string other = form("data.get_data_list");
    const std::string asked = form("data.get_version");
    flood::processFiles();
    LocalServer server(ServerTest::options());

    // The program first asks a little: two of its commands wait behind the held workers, as its own, and are served.
    auto held = holdEveryWorker(server, other);
    WaitingProgram asker(server.port(), 3, asked);
    const std::string askerName = LocalPrograms::nameOf(asker.pid());
    const auto told = [&](const std::string& name, std::size_t count) {
        return waitedFor(server, [&](auto& waiting) { return waiting[name] == count; })[name] == count;
    };
    ASSERT_TRUE(told(askerName, 2)) << "of its first commands, in its program's line";
    server.control().heal();
    ASSERT_TRUE(waitedFor(server, [](auto& waiting) { return waiting.empty(); }).empty());

    // Then one more, from a fork of its job, behind another program's first; then the newborns', each its own program.
    held = holdEveryWorker(server, other);
    WaitingProgram first(server.port(), 1, other);
    ASSERT_TRUE(told("address 127.0.0.1", 1)) << "of the first behind the held workers";
    WaitingProgram again(server.port(), 1, asked, 0, asker.pid());
    ASSERT_TRUE(told(askerName, 1)) << "of its command, in its program's line";
    std::vector<pid_t> born;
    for (int i = 0; i < kBorn; ++i) {
        born.push_back(newcomerProgram(server.port(), form("issue_uuid")));
        ASSERT_TRUE(told(LocalPrograms::nameOf(born.back()), 1)) << "of newborn " << i;
    }
    server.control().takeWork();
    server.control().heal();
    for (const pid_t pid : born) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a newborn's reply: " << status;
    }
    ASSERT_TRUE(waitedFor(server, [](auto& waiting) { return waiting.empty(); }).empty());
    std::optional<std::int64_t> its;
    std::vector<std::int64_t> borns;
    for (const Work& work : server.control().takeWork()) {
        if (work.target == "data.get_version") its = work.ahead;
        if (work.target == "issue_uuid") borns.push_back(work.ahead);
    }
    ASSERT_TRUE(its.has_value());
    ASSERT_EQ(borns.size(), static_cast<std::size_t>(kBorn));
    // All were placed while the workers were held, so each one's `ahead` is its place in the order they were taken.
    EXPECT_EQ(std::ranges::count_if(borns, [&](std::int64_t ahead) { return ahead < *its; }), 0)
        << "of the newborns taken before the program that had asked";
}

} // namespace
} // namespace grelo::server
