// The door's shares on the real door: a registered player beside the nameless commands of any number of programs,
// counted by what the workers took before the player's command.
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "engine/net/http_client.h"
#include "localserver/door/local_programs.h"
#include "localserver/flood.h"
#include "localserver/raw_socket.h"
#include "localserver/server_fixture.h"
#include "localserver/waiting_program.h"

namespace grelo::server {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::string nameless(std::string_view api) {
    return fmt::format(
        "POST /vexo/ HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
        "Content-Length: {}\r\n\r\napi={}",
        api.size() + 4, api);
}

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

std::size_t programLines(const std::map<std::string, std::size_t>& waiting) {
    return static_cast<std::size_t>(
        std::ranges::count_if(waiting, [](const auto& line) { return line.first.starts_with(LocalPrograms::kNamed); }));
}

// Each program a line of its own that started level put a player behind one command of every program, however many
// forked; now they share one place beside the player, which has asked less than the flood. A hundred forks of one
// program are its one line; a hundred programs apart, a hundred.
TEST(DoorShareTest, ARegisteredPlayerWaitsBehindAFewNamelessCommandsWhateverTheNumberOfTheirPrograms) {
    struct Case {
        int processes;
        int commandsEach;
        /// The processes are forks of one job, not programs apart.
        bool forks = false;
    };
    for (const Case& shape : {Case{1, 300}, Case{100, 3}, Case{100, 3, true}}) {
        SCOPED_TRACE(fmt::format("{} {} of {} commands", shape.processes, shape.forks ? "forks" : "programs",
                                 shape.commandsEach));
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
        const auto holding = holdEveryWorker(server, held, true);
        ASSERT_EQ(server.control().stalledRequests(), kWorkers + kNamedWorkers);

        const auto waiting = static_cast<std::size_t>(shape.processes * shape.commandsEach);
        std::vector<std::unique_ptr<WaitingProgram>> programs;
        for (int i = 0; i < shape.processes; ++i) {
            const pid_t group = shape.forks && !programs.empty() ? programs.front()->pid() : 0;
            programs.push_back(std::make_unique<WaitingProgram>(server.port(), shape.commandsEach,
                                                                nameless("data.get_version"), 0, group));
        }
        ASSERT_EQ(all(waitFor(server, [&](const auto& now) { return all(now) == waiting; })), waiting);
        // Told apart by their programs, each of a few files; the forks are one, all but the first command of all,
        // which waited behind none and was not looked up.
        if (shape.forks) {
            const std::string forks = LocalPrograms::nameOf(programs.front()->pid());
            const auto lines =
                waitFor(server, [&](const auto& now) { return now.contains(forks) && now.at(forks) + 1 >= waiting; });
            EXPECT_GE(lines.contains(forks) ? lines.at(forks) + 1 : 0, waiting) << fmt::format("{}", lines);
            EXPECT_EQ(programLines(lines), 1U) << fmt::format("{}", lines);
        } else if (shape.processes > 1) {
            const auto lines = waitFor(server, [&](const auto& now) {
                return programLines(now) >= static_cast<std::size_t>(shape.processes);
            });
            ASSERT_GE(programLines(lines), static_cast<std::size_t>(shape.processes));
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
        EXPECT_LE(*ahead, static_cast<std::int64_t>(Admission::kNamelessAhead))
            << "nameless commands taken before the player's";
        programs.clear();
    }
}

// Beside a flood every worker that takes any command may be at the flood's: a player's command on its kept connection
// is taken by the one that takes only a player's or the game's, before anything of the flood's, and answered while the
// flood's commands still wait.
TEST(DoorShareTest, APlayersCommandIsServedWhileEveryWorkerThatTakesAnyHoldsAFloodsCommand) {
    LocalServer server(ServerTest::options());
    Device player(server.port());
    player.uuid = server.control().preparePlayer("farmer");
    player.login();
    const auto holding = holdEveryWorker(server, nameless("data.get_version"));
    ASSERT_EQ(server.control().stalledRequests(), kWorkers);
    constexpr std::size_t kWaiting = 100;
    const WaitingProgram flood(server.port(), kWaiting, nameless("data.get_version"));
    ASSERT_EQ(all(waitFor(server, [](const auto& now) { return all(now) == kWaiting; })), kWaiting);
    server.control().takeWork();
    player.patience = 10s;
    EXPECT_EQ(player.post("user.mypage2").status, 200);
    EXPECT_EQ(all(server.waiting()), kWaiting) << "of the flood's, still waiting";
    EXPECT_EQ(server.control().stalledRequests(), kWorkers);
    const std::vector<Work> work = server.control().takeWork();
    ASSERT_EQ(work.size(), 1U);
    EXPECT_EQ(work.front().target, "user.mypage2");
    EXPECT_EQ(work.front().ahead, 0);
    server.control().heal();
}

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

/// One local program's flood, as a seed makes it: its parts, and how many processes it forks.
struct Flooder {
    std::vector<flood::Part> parts;
    flood::Forks forks;
};

/// Floods of several programs at once.
struct Floods {
    std::vector<Flooder> programs;
    /// The door's files, as a process of a bound of 256 more holds; 0 for this process's.
    std::size_t files = 0;

    std::string describe() const {
        std::string text;
        for (const Flooder& program : programs) {
            text += fmt::format("[{} process{}{}{}:", program.forks.processes, program.forks.processes == 1 ? "" : "es",
                                program.forks.lifetime.count() == 0
                                    ? std::string()
                                    : fmt::format(" of {} ms", program.forks.lifetime.count()),
                                program.forks.apart ? ", each a job of its own" : "");
            for (const flood::Part& part : program.parts)
                text += fmt::format(" {} {}", part.connections, nameOf(part.kind));
            text += "] ";
        }
        return files == 0 ? text : fmt::format("{}in a door of {} files", text, files);
    }
};

/// The heavy floods' seeds, when a sweep asks for them (tools/door-floods.sh); the suite's own are light.
int heavySeeds() {
    const char* seeds = std::getenv("GRELO_DOOR_FLOODS");
    return seeds == nullptr ? 0 : std::atoi(seeds);
}

/// Any floods that programs on the machine can make at once, within the machine's ports: two to four programs,
/// each one process or forks of 10 to 500 that come and go, some each a job of its own, of one to three parts of any
/// kind. Light, they are a
/// tenth of that, so that the suite runs them in seconds.
Floods generate(std::uint32_t seed, bool heavy) {
    std::mt19937 random(seed);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution(low, high)(random); };
    // What one program may hold, as the server's process may: the same user's bound of files.
    const int files = static_cast<int>(std::min<std::size_t>(flood::processFiles(), 20000));
    const int scale = heavy ? 1 : 10;
    Floods floods;
    const int programs = pick(2, 4);
    // The loopback's ports, some 28,000, are left in part to the tests beside it.
    const int ports = heavy ? 16000 : 1500;
    for (int i = 0; i < programs; ++i) {
        Flooder program;
        if (pick(0, 2) != 0) program.forks.processes = pick(10, heavy ? 500 : 40);
        if (pick(0, 1) == 0) program.forks.lifetime = std::chrono::milliseconds(pick(200, 2000));
        program.forks.apart = program.forks.processes > 1 && pick(0, 2) == 0;
        const int parts = pick(1, 3);
        for (int part = 0; part < parts; ++part) {
            const auto kind = static_cast<flood::Kind>(pick(0, static_cast<int>(flood::Kind::Steady)));
            const bool download = kind == flood::Kind::Sipping || kind == flood::Kind::Steady;
            // Each download holds two of the server's files, its socket and the file it sends.
            const int most = std::min(files - 100, ports / programs) / (download ? 2 : 1);
            const int connections = kind == flood::Kind::SlowReader           ? pick(1, 6)
                                    : kind == flood::Kind::Silent || download ? pick(most / 4, most) / scale
                                                                              : pick(20, 600) / scale;
            // Every process of a fork keeps one of each part at least.
            program.parts.push_back({kind, std::max(connections, program.forks.processes)});
        }
        floods.programs.push_back(std::move(program));
    }
    return floods;
}

/// The server's sockets held as files, of live clients and of those that have gone: a socket still in the system's
/// queue has no file yet.
struct Held {
    int live = 0;
    int gone = 0;
};

Held heldSockets(int port) {
    Held held;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream lines(table);
        std::string line;
        std::getline(lines, line);
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            std::string number, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
            fields >> number >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
            const auto colon = local.rfind(':');
            // 0A is the listener; 08 a socket whose peer has closed, and this end not yet.
            if (colon == std::string::npos || std::stoi(local.substr(colon + 1), nullptr, 16) != port || inode == "0" ||
                state == "0A") {
                continue;
            }
            ++(state == "08" ? held.gone : held.live);
        }
    }
    return held;
}

/// The files a process holds; -1 when it cannot be told, as when this one holds all it may.
int filesOf(const std::string& folder) {
    int files = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        ++files;
    }
    return error ? -1 : files;
}

int filesOfThisProcess() {
    return filesOf("/proc/self/fd");
}

/// The files this process may hold.
int boundOfThisProcess() {
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    return static_cast<int>(std::min<rlim_t>(files.rlim_cur, std::numeric_limits<int>::max()));
}

/// A registered player's command and a newcomer's first requests, each counted by what the workers took before it.
/// What the machine gives any program beside the floods: a process of its own with no door and no other client takes
/// a ping, does a fixed piece of work, writes a page to the disk as a commit does, and answers. Its times beside a
/// flood against its quiet ones tell what the door cannot help, since every program's run queue is as long.
class Yardstick {
public:
    Yardstick() : file_(std::filesystem::temp_directory_path() / fmt::format("door-yardstick-{}", getpid())) {
        int ends[2];
        EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
        const int disk = open(file_.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0600);
        EXPECT_GE(disk, 0);
        // Made before the fork: the child of a process with threads calls nothing that allocates.
        std::vector<unsigned char> work(kWorkBytes, 1);
        std::array<char, 4096> page{};
        pid_ = fork();
        if (pid_ == 0) {
            // It holds none of the test's sockets open.
            const auto [low, high] = std::minmax(ends[1], disk);
            close_range(3, low - 1, 0);
            close_range(low + 1, high - 1, 0);
            close_range(high + 1, ~0U, 0);
            char ping = 0;
            while (read(ends[1], &ping, 1) == 1) {
                std::uint32_t hash = 2166136261U;
                for (const unsigned char byte : work) hash = (hash ^ byte) * 16777619U;
                page[0] = static_cast<char>(hash);
                if (pwrite(disk, page.data(), page.size(), 0) != static_cast<ssize_t>(page.size()) ||
                    fdatasync(disk) != 0 || write(ends[1], &ping, 1) != 1)
                    _exit(1);
            }
            _exit(0);
        }
        EXPECT_GT(pid_, 0) << "the yardstick's fork";
        close(ends[1]);
        close(disk);
        end_ = ends[0];
    }
    ~Yardstick() {
        close(end_);
        // The floods' forks may hold a copy of its end. A failed fork leaves no process, and -1 would name all.
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        std::filesystem::remove(file_);
    }
    Yardstick(const Yardstick&) = delete;
    Yardstick& operator=(const Yardstick&) = delete;

    /// Milliseconds for one ping answered.
    double ping() const {
        if (pid_ <= 0) return 0;
        const auto start = Clock::now();
        char ping = 1;
        EXPECT_EQ(write(end_, &ping, 1), 1);
        EXPECT_EQ(read(end_, &ping, 1), 1);
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }

private:
    /// About a millisecond's work on a quiet core, as a player's command takes of a worker.
    static constexpr std::size_t kWorkBytes = 1 << 18;
    std::filesystem::path file_;
    pid_t pid_ = -1;
    int end_ = -1;
};

struct Beside {
    /// Beside the server in this process, whose counts it takes, or beside one on `port` of another.
    Beside(LocalServer* server, int port, const Yardstick& yardstick, const flood::PlainServer& plain)
        : server_(server),
          port_(port),
          player_(port),
          yardstick_(yardstick),
          plain_(plain),
          stranger_({"newcomer", std::to_string(port)}) {
        player_.patience = 60s;
        // As the game does, it keeps its connection while the server keeps it.
        player_.keeps = true;
        if (server != nullptr) {
            player_.uuid = server->control().preparePlayer("farmer");
            player_.login();
            return;
        }
        // Through the protocol, as the game registers.
        player_.login();
        const Json registered = registerNewcomer(player_, "農夫", 0);
        EXPECT_EQ(registered.at("res_code"), 0) << registered.dump();
    }

    /// One try of each; any that is not served is noted in `failed`.
    void tryOnce() {
        const auto served = [&](const Device::Response& reply, std::string_view api) {
            const bool ok = reply.status == 200 && reply.body.find("\"res_code\":0") != std::string::npos;
            if (!ok && failed.empty()) failed = fmt::format("{}: {} {}", api, reply.status, reply.body.substr(0, 80));
            return ok;
        };
        ++tries;
        const auto timed = [](std::vector<double>& times, const auto& ask) {
            const auto start = Clock::now();
            Device::Response reply = ask();
            times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            return reply;
        };
        served(timed(playerTimes, [&] { return player_.post("user.mypage2"); }), "user.mypage2");
        machineTimes.push_back(yardstick_.ping());
        // In the server's process, the newcomer is the game's, whose HTTP client tells the server its sockets.
        if (server_ != nullptr) {
            Device newcomer(port_);
            newcomer.patience = 60s;
            newcomer.tells = server_->ownClients();
            const Device::Response issued = timed(newcomerTimes, [&] { return newcomer.post("issue_uuid"); });
            if (served(issued, "issue_uuid")) {
                const auto uuid = issued.body.find("\"uuid\":\"");
                newcomer.uuid = issued.body.substr(uuid + 8, issued.body.find('"', uuid + 8) - uuid - 8);
                if (served(newcomer.post("login", {{"uuid", newcomer.uuid}}), "login")) {
                    served(newcomer.post("get_initial_avatar"), "get_initial_avatar");
                }
            }
            takeCounts(newcomers);
        }
        // From another program of a few files, as the game beside a server of its own: a newcomer's three commands
        // and the player's next, each on a connection of its own, and a plain server's three with no door. Another
        // server holds its bound of devices an address may make within the hour.
        if (server_ != nullptr || tries <= kDevicesAnHour) {
            const std::string answer = stranger_.tell("newcomer");
            const auto arrived = flood::timesOf(answer);
            if (arrived && arrived->size() == 3) {
                strangerTimes.push_back(arrived->at(0) + arrived->at(1) + arrived->at(2));
                if (server_ == nullptr) newcomerTimes.push_back(arrived->at(0));
            } else if (failed.empty()) {
                failed = "a newcomer from another program: " + answer;
            }
        }
        const std::string answer = stranger_.tell("player " + player_.cookie());
        if (const auto fresh = flood::timesOf(answer); fresh && !fresh->empty()) {
            freshTimes.push_back(fresh->front());
        } else if (failed.empty()) {
            failed = "a player's command on a connection of its own: " + answer;
        }
        takeCounts(strangers);
        if (const auto plain = flood::timesOf(stranger_.tell(fmt::format("plain {}", plain_.port())));
            plain && plain->size() == 3) {
            plainTimes.push_back(plain->at(0) + plain->at(1) + plain->at(2));
            plainOnce.push_back(plain->front());
        }
    }

    /// The player leaves, and closes the connection it kept.
    void leave() { player_.letGo(); }

    /// What the workers took before each of the player's commands and each of the newcomers' since the last take.
    void takeCounts(std::vector<std::int64_t>& newcomers) {
        if (server_ == nullptr) return;
        for (const Work& work : server_->control().takeWork()) {
            if (work.target == "user.mypage2") player.push_back(work.ahead);
            if (work.target == "issue_uuid" || work.target == "login" || work.target == "get_initial_avatar") {
                newcomers.push_back(work.ahead);
            }
        }
    }

    int tries = 0;
    std::string failed;
    /// What the workers took before each of the player's commands, and of the newcomers': the game's in this
    /// process, or this one's beside another, and another program's.
    std::vector<std::int64_t> player, newcomers, strangers;
    /// Their times, in milliseconds, for the bench's figures: the player's command and a newcomer's first.
    std::vector<double> playerTimes, newcomerTimes;
    /// The yardstick's, taken beside each of the player's commands.
    std::vector<double> machineTimes;
    /// Another program's: a newcomer's three commands together, the player's command on a connection of its own,
    /// and the plain server's three requests together and its first.
    std::vector<double> strangerTimes, freshTimes, plainTimes, plainOnce;

private:
    static constexpr int kDevicesAnHour = 90;
    LocalServer* server_;
    int port_;
    Device player_;
    const Yardstick& yardstick_;
    const flood::PlainServer& plain_;
    flood::Asker stranger_;
};

/// The release `grelo-server` that a sweep names (GRELO_DOOR_SERVER), run as a process of its own on a world of its
/// own, within a bound of files when one is given.
class ReleaseServer {
public:
    ReleaseServer(const std::string& program, std::size_t doorFiles) {
        folder_ = std::filesystem::temp_directory_path() / fmt::format("door-floods-{}", getpid());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        int out[2];
        EXPECT_EQ(pipe(out), 0);
        const std::string data = folder_.string();
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close_range(STDERR_FILENO + 1, ~0U, 0);
            if (doorFiles > 0) {
                const rlimit bound{doorFiles + 256, doorFiles + 256};
                setrlimit(RLIMIT_NOFILE, &bound);
            }
            execl(program.c_str(), program.c_str(), "--port", "0", "--data-dir", data.c_str(), nullptr);
            _exit(127);
        }
        close(out[1]);
        // "Serving. Play with: grelo --server http://127.0.0.1:PORT"
        std::string said;
        std::array<char, 256> piece{};
        while (said.find('\n') == std::string::npos) {
            const ssize_t got = ::read(out[0], piece.data(), piece.size());
            if (got <= 0) break;
            said.append(piece.data(), static_cast<std::size_t>(got));
        }
        output_ = out[0];
        const auto at = said.rfind(':');
        port_ = at == std::string::npos ? 0 : std::atoi(said.c_str() + at + 1);
        EXPECT_GT(port_, 0) << program << " said: " << said;
    }
    ~ReleaseServer() {
        // A failed fork leaves no process, and -1 would name all.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        close(output_);
        std::filesystem::remove_all(folder_);
    }
    ReleaseServer(const ReleaseServer&) = delete;
    ReleaseServer& operator=(const ReleaseServer&) = delete;

    int port() const { return port_; }
    int files() const { return filesOf(fmt::format("/proc/{}/fd", pid_)); }

private:
    std::filesystem::path folder_;
    pid_t pid_ = -1;
    int output_ = -1;
    int port_ = 0;
};

std::int64_t most(const std::vector<std::int64_t>& values) {
    return values.empty() ? 0 : *std::ranges::max_element(values);
}

template <typename Number>
Number median(std::vector<Number> values) {
    if (values.empty()) return 0;
    std::ranges::sort(values);
    return values[values.size() / 2];
}

/// Runs the floods beside a registered player and newcomers: each of theirs is served, the player's command waits
/// behind a few nameless requests at most, the server lets go of every socket of theirs once they end, and in the
/// sweep holds no more sockets for clients that have gone than for live ones. GRELO_COSTS=1 prints the counts.
void expectSharedBeside(const Floods& floods, std::uint32_t seed, std::chrono::milliseconds lasting) {
    SCOPED_TRACE(fmt::format("seed {}: {}", seed, floods.describe()));
    const SavedWorld saved(fmt::format("door-share-{}", seed));
    ServerOptions options = saved.options;
    options.devicesPerAddress = 0;
    options.registrationsPerAddress = 0;
    options.files = floods.files;
    const char* release = std::getenv("GRELO_DOOR_SERVER");
    // Before the server, so that their processes hold none of the server's files.
    const Yardstick yardstick;
    const flood::PlainServer plain;
    std::optional<LocalServer> local;
    std::optional<ReleaseServer> other;
    if (release != nullptr) {
        other.emplace(release, floods.files);
    } else {
        local.emplace(options);
    }
    const int port = other ? other->port() : local->port();
    ASSERT_GT(port, 0);
    const auto serversFiles = [&] { return other ? other->files() : filesOfThisProcess(); };
    Beside beside(local ? &*local : nullptr, port, yardstick, plain);
    beside.tryOnce();
    ASSERT_EQ(beside.failed, "") << "quiet";
    // The sweep's quiet times are a busy machine's too, and a few of them would be its noise.
    for (int i = 0; i < (heavySeeds() > 0 ? 14 : 4); ++i) beside.tryOnce();
    const double quietPlayer = median(beside.playerTimes), quietNewcomer = median(beside.newcomerTimes);
    const double quietMachine = median(beside.machineTimes);
    const double quietStranger = median(beside.strangerTimes), quietFresh = median(beside.freshTimes);
    const double quietPlain = median(beside.plainTimes), quietPlainOnce = median(beside.plainOnce);
    for (auto* counts : {&beside.player, &beside.newcomers, &beside.strangers}) counts->clear();
    for (auto* times : {&beside.playerTimes, &beside.machineTimes, &beside.newcomerTimes, &beside.strangerTimes,
                        &beside.freshTimes, &beside.plainTimes, &beside.plainOnce}) {
        times->clear();
    }
    const int quietFiles = serversFiles();
    std::vector<std::unique_ptr<flood::Program>> programs;
    std::uint32_t part = 0;
    for (const Flooder& program : floods.programs) {
        programs.push_back(std::make_unique<flood::Program>(port, program.parts, seed * 100 + part++,
                                                            largestPackage(options), program.forks));
    }
    // In its own process the game keeps what the door leaves: the fewest files it had left.
    int gone = 0, live = 0, files = 0, left = std::numeric_limits<int>::max();
    for (const auto start = Clock::now(); Clock::now() - start < lasting;) {
        beside.tryOnce();
        const Held held = heldSockets(port);
        // The most held for the gone beside at least as many live: the watcher sees each go a moment later. How much
        // later is the machine's to say, so the suite leaves it to the sweep, which runs beside busy loops on purpose.
        if (heavySeeds() > 0) {
            EXPECT_LE(held.gone, std::max(512, held.live))
                << "sockets held for clients that have gone, beside live ones";
        }
        gone = std::max(gone, held.gone);
        live = std::max(live, held.live);
        const int now = serversFiles();
        files = std::max(files, now - quietFiles);
        if (local) left = std::min(left, now < 0 ? 0 : boundOfThisProcess() - now);
        std::this_thread::sleep_for(20ms);
    }
    int opened = 0, whole = 0, cut = 0;
    for (auto& program : programs) {
        program->stop();
        opened += program->seen.opened;
        whole += program->seen.whole;
        cut += program->seen.cut + program->seen.refused;
    }
    // Once the floods' programs have ended, every socket of theirs is let go: none is held for good.
    beside.leave();
    Held after = heldSockets(port);
    for (const auto due = Clock::now() + 30s; after.gone + after.live > 0 && Clock::now() < due;
         std::this_thread::sleep_for(10ms)) {
        after = heldSockets(port);
    }
    EXPECT_EQ(after.gone + after.live, 0) << "sockets still held once the floods had ended";
    EXPECT_EQ(beside.failed, "") << "a player's or a newcomer's request was not served";
    EXPECT_GT(left, 0) << "files left to the game beside its server";
    EXPECT_LE(most(beside.player), static_cast<std::int64_t>(Admission::kNamelessAhead))
        << "requests taken before the player's";
    // In the server's process the game tells its sockets, and is a share of its own from its first request: its
    // newcomer waits behind a few nameless requests at most, as a player does, however many programs the floods are
    // or split into. (Beside another server the game is a program among the flood's, counted by none here.)
    EXPECT_LE(most(beside.newcomers), static_cast<std::int64_t>(Admission::kNamelessAhead))
        << "requests taken before a newcomer's";
    if (std::getenv("GRELO_COSTS") != nullptr) {
        const auto slowest = [](const std::vector<double>& times) {
            return times.empty() ? 0.0 : *std::ranges::max_element(times);
        };
        const std::string ahead =
            local ? fmt::format(
                        "ahead of the player {} in the median, {} at most; of the game's newcomers {}, {}; "
                        "of another program's {}, {}; ",
                        median(beside.player), most(beside.player), median(beside.newcomers), most(beside.newcomers),
                        median(beside.strangers), most(beside.strangers))
                  : std::string();
        fmt::print(
            "seed {}: {}\n  player {:.1f} ms (quiet {:.1f}), slowest {:.0f}; newcomer's first {:.1f} ms (quiet "
            "{:.1f}), slowest {:.0f}; {} tries\n  {}sockets held for the gone {} at most, live {}; the "
            "server's files {} at most over {} quiet{}; the floods opened {}, whole {}, cut {}\n  the machine's "
            "yardstick {:.1f} ms (quiet {:.1f}), slowest {:.0f}\n  another program's newcomer's three commands "
            "{:.1f} ms (quiet {:.1f}), slowest {:.0f}, against a plain server's three {:.1f} ms (quiet {:.1f}); the "
            "player's on a connection of its own {:.1f} ms (quiet {:.1f}), slowest {:.0f}, against the plain "
            "server's one {:.1f} ms (quiet {:.1f})\n",
            seed, floods.describe(), median(beside.playerTimes), quietPlayer, slowest(beside.playerTimes),
            median(beside.newcomerTimes), quietNewcomer, slowest(beside.newcomerTimes), beside.tries, ahead, gone, live,
            files, quietFiles, local ? fmt::format(", {} at least left to the game", left) : std::string(), opened,
            whole, cut, median(beside.machineTimes), quietMachine, slowest(beside.machineTimes),
            median(beside.strangerTimes), quietStranger, slowest(beside.strangerTimes), median(beside.plainTimes),
            quietPlain, median(beside.freshTimes), quietFresh, slowest(beside.freshTimes), median(beside.plainOnce),
            quietPlainOnce);
        std::fflush(stdout);
    }
}

// Floods of several programs at once, as any program on the machine can make them, some forking hundreds of
// processes that come and go: players and newcomers are all served, and the player waits behind a few nameless
// requests at most.
TEST(DoorShareTest, BesideFloodsOfSeveralProgramsAtOnceEveryPlayerAndNewcomerIsServedAndThePlayerWaitsBehindAFew) {
    const int heavy = heavySeeds();
    const auto first =
        static_cast<std::uint32_t>(std::getenv("GRELO_DOOR_SEED") ? std::atoi(std::getenv("GRELO_DOOR_SEED")) : 1);
    const int seeds = heavy > 0 ? heavy : 2;
    for (std::uint32_t seed = first; seed < first + static_cast<std::uint32_t>(seeds); ++seed) {
        expectSharedBeside(generate(seed, heavy > 0), seed, heavy > 0 ? 6s : 1500ms);
    }
}

// The floods that once held the player, crowded the game's own process or shut the door, each as it was found
// (lighter in the suite where said: a busy machine's cores are the watcher's to see clients go).
TEST(DoorShareTest, TheFloodsThatOnceHeldThePlayerOrShutTheDoorAreMet) {
    using flood::Kind;
    const bool heavy = heavySeeds() > 0;
    // The door of a process whose bound of files is 2,048 or 4,096: the server keeps 256 for itself.
    std::vector<Floods> shapes = {
        // Hundreds of processes, each sending whole nameless commands on a few connections.
        {{{{{Kind::Pipelined, heavy ? 1800 : 400}}, {.processes = heavy ? 300 : 100}}}},
        // Downloads that make the game's own process hold more than a crowd of files, beside whole commands.
        {{{{{Kind::Sipping, 1100}}, {}}, {{{Kind::Pipelined, 1500}}, {}}}},
        // Slow readers that fill a door of an ordinary size, each holding two of its files.
        {{{{{Kind::Sipping, 920}}, {}}}, 2048 - 256},
        {{{{{Kind::Sipping, 1950}}, {}}}, 4096 - 256},
        // Four processes keeping 2,400 connections, each sending a whole command and going up to 110 ms later.
        {{{{{Kind::Gone, heavy ? 2400 : 600}}, {.processes = 4}}}},
        // Steady readers split into jobs of a few downloads each, each job a holder of its own and none past a
        // game's few, at doors of 2,048 and 4,096: nothing was closed for room, and the door stayed shut.
        {{{{{Kind::Steady, 960}}, {.processes = 120, .apart = true}}}, 2048 - 256},
        {{{{{Kind::Steady, 1950}}, {.processes = 300, .apart = true}}}, 4096 - 256},
        // Commands from jobs that each live a few hundred milliseconds, each born level at nothing, so that a
        // newcomer waited behind a few of every one born while it waited: thousands.
        {{{{{Kind::Pipelined, heavy ? 1800 : 400}},
           {.processes = heavy ? 300 : 100, .lifetime = 300ms, .apart = true}}}},
        // One program of 40 forks, each a job of its own, each keeping a hundred connections that send a whole
        // nameless command and go within 110 ms, coming back at once: the finder looked around the machine for
        // them every 10 ms, and another program's newcomer waited seconds behind the commands not told apart yet.
        {{{{{Kind::Gone, heavy ? 4000 : 400}}, {.processes = heavy ? 40 : 10, .apart = true}}}},
    };
    // The same from 40 copies of one image started apart.
    Floods copies;
    copies.programs.assign(heavy ? 40 : 10, Flooder{{{Kind::Gone, heavy ? 100 : 40}}, {}});
    shapes.push_back(std::move(copies));
    std::uint32_t seed = 900;
    for (const Floods& shape : shapes) expectSharedBeside(shape, seed++, heavy ? 6s : 1200ms);
}

/// A program apart, in a job of its own, that takes `localPort` of 127.0.0.1 at once and from it, once told to
/// (`connect`), keeps `request` waiting at the door until let go.
class ProgramOnPort {
public:
    ProgramOnPort(int port, int localPort, std::string_view request) {
        int told[2], bound[2];
        EXPECT_EQ(pipe(told), 0);
        EXPECT_EQ(pipe(bound), 0);
        sockaddr_in server{.sin_family = AF_INET, .sin_port = htons(static_cast<std::uint16_t>(port))};
        server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        sockaddr_in local{.sin_family = AF_INET, .sin_port = htons(static_cast<std::uint16_t>(localPort))};
        local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        pid_ = fork();
        setpgid(pid_ == 0 ? 0 : pid_, 0);
        if (pid_ == 0) {
            dup2(told[0], STDIN_FILENO);
            dup2(bound[1], STDOUT_FILENO);
            close_range(STDERR_FILENO + 1, ~0U, 0);
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            const int yes = 1;
            char byte = 0;
            if (fd < 0 || setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) != 0 ||
                bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
                _exit(0);
            }
            if (::write(STDOUT_FILENO, &byte, 1) != 1 || ::read(STDIN_FILENO, &byte, 1) != 1 ||
                ::connect(fd, reinterpret_cast<const sockaddr*>(&server), sizeof server) != 0 ||
                ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) {
                _exit(2);
            }
            [[maybe_unused]] const auto got = ::read(STDIN_FILENO, &byte, 1);
            _exit(0);
        }
        close(told[0]);
        close(bound[1]);
        go_ = told[1];
        char byte = 0;
        bound_ = ::read(bound[0], &byte, 1) == 1;
        close(bound[0]);
    }
    ~ProgramOnPort() {
        close(go_);
        int status = 0;
        waitpid(pid_, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the program on the port ended with " << status;
    }
    ProgramOnPort(const ProgramOnPort&) = delete;
    ProgramOnPort& operator=(const ProgramOnPort&) = delete;

    void connect() {
        const char byte = 0;
        EXPECT_EQ(::write(go_, &byte, 1), 1);
    }
    pid_t pid() const { return pid_; }
    bool bound() const { return bound_; }

private:
    pid_t pid_ = -1;
    int go_ = -1;
    bool bound_ = false;
};

// The game in this process was found only once the finder came to it, behind the floods' own lookups, and its
// newcomer waited meanwhile among its address's crowd: 10 to 51 ahead. Its HTTP client now tells the server its
// sockets, and its first request is the game's from the moment it is placed: a share of its own, since nothing else
// can tell those sockets, which waits behind a few nameless requests at most, as a player's does, however many
// programs send them. A port it used, once closed, is nobody's: another program that connects from it is not taken
// for the game.
TEST(DoorShareTest, TheGameInThisProcessIsItsOwnProgramAtOnceAndAPortItUsedIsNotTakenForIt) {
    LocalServer server(ServerTest::options());
    const std::string game(LocalPrograms::kGame);
    // The game's sockets take ports below those the system hands out, so that no other connection on the machine
    // takes one of them between its close and the test's.
    int lowest = 32768, highest = 60999;
    std::ifstream("/proc/sys/net/ipv4/ip_local_port_range") >> lowest >> highest;
    int next = lowest - 2000, closedPort = 0;
    std::optional<HttpClient> client(std::in_place);
    client->watchSockets([&, clients = server.ownClients()](int socket, bool open) {
        if (open) {
            const int yes = 1;
            setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
            for (sockaddr_in local{.sin_family = AF_INET}; next < lowest; ++next) {
                local.sin_port = htons(static_cast<std::uint16_t>(next));
                local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                if (bind(socket, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0) break;
            }
            ++next;
            return clients->opened(socket);
        }
        clients->closed(socket);
        sockaddr_in local{};
        socklen_t length = sizeof local;
        if (getsockname(socket, reinterpret_cast<sockaddr*>(&local), &length) == 0) closedPort = ntohs(local.sin_port);
        // Closed at once, so that its port is free to be connected from again.
        const linger now{.l_onoff = 1, .l_linger = 0};
        setsockopt(socket, SOL_SOCKET, SO_LINGER, &now, sizeof now);
    });
    Device holder(server.port());
    holder.uuid = server.control().preparePlayer("farmer");
    holder.login();
    std::string held = nameless("data.get_version");
    held.insert(held.find("\r\n") + 2, "Cookie: " + holder.cookie() + "\r\n");
    auto holding = holdEveryWorker(server, held, true);
    ASSERT_EQ(server.control().stalledRequests(), kWorkers + kNamedWorkers);

    // A crowd no lookup tells apart, which stays its address's, and programs of a few files the finder looks up.
    constexpr int kCrowd = 40, kPrograms = 3, kEach = 20;
    std::vector<std::unique_ptr<WaitingProgram>> flood;
    flood.push_back(std::make_unique<WaitingProgram>(server.port(), kCrowd, nameless("data.get_version"),
                                                     static_cast<int>(LocalPrograms::kCrowdOfFiles) + 10));
    for (int i = 0; i < kPrograms; ++i) {
        flood.push_back(std::make_unique<WaitingProgram>(server.port(), kEach, nameless("data.get_version")));
    }
    constexpr std::size_t waiting = kCrowd + kPrograms * kEach;
    ASSERT_EQ(all(waitFor(server, [&](const auto& now) { return all(now) == waiting; })), waiting);

    std::optional<HttpTransfer> newcomer =
        client->send({.url = server.url() + "/vexo/", .form = HttpFields{{"api", "issue_uuid"}}});
    std::map<std::string, std::size_t> placed;
    for (const auto due = Clock::now() + 20s; all(placed) <= waiting && Clock::now() < due;) {
        client->wait(1ms);
        placed = server.waiting();
    }
    EXPECT_EQ(placed.contains(game) ? placed.at(game) : 0, 1U)
        << "the game's request as it was first seen waiting: " << fmt::format("{}", placed);

    server.control().takeWork();
    server.control().heal();
    for (const auto due = Clock::now() + 20s; !newcomer->done() && Clock::now() < due;) client->wait(10ms);
    EXPECT_EQ(newcomer->status(), 200) << newcomer->error();
    std::optional<std::int64_t> ahead;
    for (const Work& work : server.control().takeWork()) {
        if (work.target == "issue_uuid") ahead = work.ahead;
    }
    ASSERT_TRUE(ahead.has_value());
    EXPECT_LE(*ahead, static_cast<std::int64_t>(Admission::kNamelessAhead))
        << "requests taken before the game's newcomer's first";
    flood.clear();
    holding.clear();

    // The game ends and closes the connection it kept; another program takes its port.
    newcomer.reset();
    client.reset();
    ASSERT_NE(closedPort, 0);
    ASSERT_LT(closedPort, lowest);
    const auto other = std::make_unique<ProgramOnPort>(server.port(), closedPort, nameless("data.get_version"));
    ASSERT_TRUE(other->bound());
    // The flood's last requests are gone from the line, so that none of them takes a worker's stall; on a busy
    // machine the workers may still have had some to take.
    ASSERT_EQ(all(waitFor(server, [&](const auto& now) { return all(now) == 0; })), 0U);
    holding = holdEveryWorker(server, held, true);
    ASSERT_EQ(server.control().stalledRequests(), kWorkers + kNamedWorkers);
    const WaitingProgram before(server.port(), 1, nameless("data.get_version"));
    ASSERT_EQ(all(waitFor(server, [&](const auto& now) { return all(now) == 1; })), 1U);
    other->connect();
    const std::string found = LocalPrograms::nameOf(other->pid());
    // Behind others it is looked up, and found as its own program.
    const auto lines = waitFor(server, [&](const auto& now) { return now.contains(found); });
    EXPECT_TRUE(lines.contains(found)) << fmt::format("{}", lines);
    EXPECT_FALSE(lines.contains(game)) << fmt::format("{}", lines);
    server.control().heal();
}

} // namespace
} // namespace grelo::server
