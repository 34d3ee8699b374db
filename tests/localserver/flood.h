#pragma once
// One local program's flood of the front door, as any program on the machine can make it without an account: the
// shapes that once refused a newcomer, cut a reply or held a player, each from threads of its own that come back the
// moment the server closes them. The door's tests, the game's and the bench run it in a process of its own
// (`Program`), so that it comes from another program than the server and the players beside it.
#include <arpa/inet.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "localserver/door/admission.h"

namespace grelo::server::flood {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

enum class Kind {
    /// Opens its connections as fast as it can, sends nothing, and opens another for each one closed.
    Silent,
    /// Sends the start of a head and then a byte now and then, never its end.
    InPieces,
    /// Sends a whole nameless command and goes 0 to 110 ms later without reading, and comes back.
    Gone,
    /// Sends two whole nameless commands in one write and reads the reply.
    Pipelined,
    /// Asks for a download and takes 64 KB of it every 100 ms through a narrow window, as a game on a slow line.
    SlowReader,
    /// Writes a nameless command's head and its body a moment apart, as common HTTP libraries do, and reads the
    /// reply.
    TwoWrites,
    /// Asks for a download and takes 4 KB of it every half second through a window of as much, as a reader on a
    /// poor line: it holds its socket and the download's file for as long as it reads.
    Sipping,
    /// Asks for a download and takes 64 KB of it every half second through a window of as much: it reads steadily,
    /// so that it is never stale, and holds its socket and the download's file for a minute and more.
    Steady,
};

inline const char* nameOf(Kind kind) {
    switch (kind) {
    case Kind::Silent: return "silent";
    case Kind::InPieces: return "in pieces";
    case Kind::Gone: return "gone";
    case Kind::Pipelined: return "pipelined";
    case Kind::SlowReader: return "slow readers";
    case Kind::TwoWrites: return "two writes";
    case Kind::Sipping: return "slow downloads";
    case Kind::Steady: return "steady downloads";
    }
    return "?";
}

/// The kinds whose requests are sent whole and whose replies are read: each must be served and come whole.
inline bool delivers(Kind kind) {
    return kind == Kind::SlowReader || kind == Kind::TwoWrites;
}

struct Part {
    Kind kind;
    /// The connections it keeps at once.
    int connections;
};

/// What the flood saw, of the kinds that deliver: replies served whole, and those refused or cut.
struct Seen {
    std::atomic<int> opened = 0;
    std::atomic<int> whole = 0;
    std::atomic<int> refused = 0;
    std::atomic<int> cut = 0;
    /// Those whose last piece this process, busy, wrote only past a newcomer's grace, or not before its reply came:
    /// not a request sent whole.
    std::atomic<int> late = 0;
};

/// A flood run by many processes at once, as a program that forks makes it: each holds its share of every part's
/// connections, and each ends after about `lifetime` (none for 0) and another is forked in its place.
struct Forks {
    int processes = 1;
    std::chrono::milliseconds lifetime{0};
    /// Each fork a job of its own, as a program that means to split itself makes them.
    bool apart = false;
};

/// The files this process may hold, its soft bound raised to its hard one as the server raises its own.
inline std::size_t processFiles() {
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    if (files.rlim_cur != files.rlim_max && files.rlim_max != RLIM_INFINITY) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    getrlimit(RLIMIT_NOFILE, &files);
    return files.rlim_cur == RLIM_INFINITY ? 1 << 20 : static_cast<std::size_t>(files.rlim_cur);
}

/// A request of `body` as the game sends it, with its session's cookie when given.
inline std::string commandOf(std::string_view body, std::string_view cookie = {}) {
    return fmt::format(
        "POST /vexo/ HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n{}"
        "Content-Length: {}\r\n\r\n{}",
        cookie.empty() ? std::string() : fmt::format("Cookie: {}\r\n", cookie), body.size(), body);
}

/// Sends `request` on a connection of its own, as the game's next command goes once its kept one was let go, and
/// reads the reply to its end; empty if none came whole.
inline std::string askOnce(int port, std::string_view request) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return {};
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(static_cast<std::uint16_t>(port))};
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reply;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        std::array<char, 16384> piece{};
        for (;;) {
            const ssize_t got = ::recv(fd, piece.data(), piece.size(), 0);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            reply.append(piece.data(), static_cast<std::size_t>(got));
            const std::size_t end = reply.find("\r\n\r\n");
            const std::size_t at = reply.find("Content-Length: ");
            if (end == std::string::npos || at == std::string::npos || at > end) continue;
            std::size_t length = 0;
            std::from_chars(reply.data() + at + 16, reply.data() + end, length);
            if (reply.size() >= end + 4 + length) break;
        }
    }
    ::close(fd);
    const std::size_t end = reply.find("\r\n\r\n");
    return end == std::string::npos ? std::string() : reply;
}

/// The value of `"name":"..."` in a reply, or of its `Set-Cookie` for "cookie"; empty without one.
inline std::string valueIn(std::string_view reply, std::string_view name) {
    if (name == "cookie") {
        const std::size_t at = reply.find("Set-Cookie: ");
        if (at == std::string_view::npos) return {};
        const std::size_t end = reply.find_first_of(";\r", at + 12);
        return std::string(reply.substr(at + 12, end - at - 12));
    }
    const std::string key = fmt::format("\"{}\":\"", name);
    const std::size_t at = reply.find(key);
    if (at == std::string_view::npos) return {};
    const std::size_t end = reply.find('"', at + key.size());
    return std::string(reply.substr(at + key.size(), end - at - key.size()));
}

/// Whether a command's reply says it was done.
inline bool served(std::string_view reply) {
    return reply.starts_with("HTTP/1.1 200 ") && reply.find("\"res_code\":0") != std::string_view::npos;
}

/// Milliseconds since `start`.
inline double since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// A newcomer's first three commands as the game sends them, each on a connection of its own: the milliseconds of
/// each, or the first that was not served and what it was told.
struct Newcomer {
    std::array<double, 3> times{};
    std::string failed;
    /// The device's session, for a registration that follows.
    std::string cookie;
    std::string outfit;
};

inline Newcomer arrive(int port) {
    Newcomer newcomer;
    auto start = Clock::now();
    const std::string issued = askOnce(port, commandOf("api=issue_uuid"));
    newcomer.times[0] = since(start);
    const std::string uuid = valueIn(issued, "uuid");
    if (!served(issued) || uuid.empty()) {
        newcomer.failed = fmt::format("issue_uuid: {}", issued.substr(0, issued.find("\r\n")));
        return newcomer;
    }
    start = Clock::now();
    const std::string login = askOnce(port, commandOf("api=login&uuid=" + uuid));
    newcomer.times[1] = since(start);
    newcomer.cookie = valueIn(login, "cookie");
    if (!served(login) || newcomer.cookie.empty()) {
        newcomer.failed = fmt::format("login: {}", login.substr(0, login.find("\r\n")));
        return newcomer;
    }
    start = Clock::now();
    const std::string avatar = askOnce(port, commandOf("api=get_initial_avatar", newcomer.cookie));
    newcomer.times[2] = since(start);
    if (!served(avatar)) newcomer.failed = fmt::format("get_initial_avatar: {}", avatar.substr(0, avatar.find("\r\n")));
    // The first outfit offered, "[[1,2,3],[...]]", as a registration names it: "1,2,3".
    const std::size_t outfit = avatar.find("\"equip\":[[");
    if (outfit != std::string::npos) {
        newcomer.outfit = avatar.substr(outfit + 10, avatar.find(']', outfit + 10) - outfit - 10);
    }
    return newcomer;
}

/// What a plain HTTP server with no door does for one request on a connection of its own: a fixed piece of work, about
/// a millisecond of a quiet core as a player's command takes of a worker, and a page written to the disk and synced as
/// a commit does. The door's times beside a flood are weighed against it beside the same flood: its run queue is as
/// long.
inline void plainWork(int disk) {
    static const std::vector<unsigned char> work(std::size_t{1} << 18, 1);
    std::uint32_t hash = 2166136261U;
    for (const unsigned char byte : work) hash = (hash ^ byte) * 16777619U;
    std::array<char, 4096> page{};
    page[0] = static_cast<char>(hash);
    if (::pwrite(disk, page.data(), page.size(), 0) == static_cast<ssize_t>(page.size())) ::fdatasync(disk);
}

class Flood {
    static constexpr int kNiceness = 10;
    static constexpr std::string_view kCommand = "api=data.get_version";
    Seen own_;

public:
    /// `download` is the path of a GET that the slow readers ask for. Its counts go to `shared` when given, which
    /// the processes of one forking flood add to together.
    Flood(int port, std::vector<Part> parts, std::uint32_t seed, std::string download = {}, Seen* shared = nullptr)
        : seen(shared != nullptr ? *shared : own_), port_(port), download_(std::move(download)) {
        for (std::size_t i = 0; i < parts.size(); ++i) {
            threads_.emplace_back([this, part = parts[i], seed = seed + static_cast<std::uint32_t>(i)] {
                // The flood stands for another program: in this process it must not take the cores from the server.
                setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kNiceness);
                run(part, seed);
            });
        }
    }
    ~Flood() { stop(); }
    Flood(const Flood&) = delete;
    Flood& operator=(const Flood&) = delete;

    void stop() {
        stopping_ = true;
        for (std::thread& thread : threads_) {
            if (thread.joinable()) thread.join();
        }
    }
    /// Waits until every part has opened its connections once, or `most` has passed.
    bool waitOpened(int connections, std::chrono::milliseconds most) const {
        for (const auto due = Clock::now() + most; Clock::now() < due; std::this_thread::sleep_for(5ms)) {
            if (seen.opened >= connections) return true;
        }
        return false;
    }

    Seen& seen;

private:
    struct Connection {
        int fd = -1;
        /// When it next does something of its own.
        Clock::time_point due;
        int step = 0;
        /// Its connect has come through: a connection waits for it before it sends.
        bool connected = false;
        /// When it began to connect, whether its request's last piece has gone, and whether only past the grace since.
        Clock::time_point began;
        bool sent = false;
        bool late = false;
        std::string received;
    };

    int open(int window = 0) const {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) return -1;
        if (window > 0) setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &window, sizeof window);
        sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(static_cast<std::uint16_t>(port_))};
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 && errno != EINPROGRESS) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    static bool put(int fd, std::string_view text) {
        return ::send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
    }

    static std::string command(std::string_view body) {
        return fmt::format(
            "POST /vexo/ HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
            "application/x-www-form-urlencoded\r\nContent-Length: {}\r\n\r\n{}",
            body.size(), body);
    }

    /// A reply read to its end: whole when its body is as long as it says.
    void judge(Kind kind, const Connection& connection) {
        if (!delivers(kind)) return;
        // One whose last piece this busy process had not written when its reply came was not sent whole: the flood's
        // thread was held past the piece's time. A newcomer closed within its grace is the admission test's to catch.
        if (connection.late || !connection.sent) {
            ++seen.late;
            return;
        }
        const std::string& reply = connection.received;
        const std::size_t end = reply.find("\r\n\r\n");
        const std::size_t at = reply.find("Content-Length: ");
        std::size_t length = 0;
        if (end != std::string::npos && at != std::string::npos) {
            std::from_chars(reply.data() + at + 16, reply.data() + reply.size(), length);
        }
        if (!reply.starts_with("HTTP/1.1 200 ")) {
            ++seen.refused;
        } else if (end == std::string::npos || reply.size() - end - 4 != length) {
            ++seen.cut;
        } else {
            ++seen.whole;
        }
    }

    void begin(Kind kind, Connection& connection, std::mt19937& random) {
        const auto now = Clock::now();
        const int window = kind == Kind::SlowReader || kind == Kind::Steady ? 64 << 10
                           : kind == Kind::Sipping                          ? 4 << 10
                                                                            : 0;
        connection = {.fd = open(window), .due = now, .began = now};
        if (connection.fd < 0) {
            // The files or the ports are all taken: the flood is at the machine's limits, and tries again.
            connection.due = now + 5ms;
            return;
        }
        ++seen.opened;
        const auto within = [&](int low, int high) {
            return std::chrono::milliseconds(std::uniform_int_distribution(low, high)(random));
        };
        switch (kind) {
        case Kind::Silent: connection.due = Clock::time_point::max(); break;
        case Kind::InPieces: connection.due = now + within(0, 20); break;
        case Kind::Gone: connection.due = now + within(0, 110); break;
        case Kind::Pipelined: connection.due = now; break;
        case Kind::SlowReader: connection.due = now; break;
        case Kind::TwoWrites: connection.due = now; break;
        case Kind::Sipping: connection.due = now; break;
        case Kind::Steady: connection.due = now; break;
        }
    }

    /// Whether a request's last piece, just written, went only past a newcomer's grace since the connection began: read
    /// after the write, since a busy flood's thread may be held between taking the time and writing.
    static bool sentLate(const Connection& connection) { return Clock::now() - connection.began >= Admission::kGrace; }

    /// What the connection does of its own when its time comes; false once it is done with.
    bool act(Kind kind, Connection& connection, std::mt19937& random) {
        const auto now = Clock::now();
        const auto within = [&](int low, int high) {
            return std::chrono::milliseconds(std::uniform_int_distribution(low, high)(random));
        };
        const int step = connection.step++;
        switch (kind) {
        case Kind::Silent: return true;
        case Kind::InPieces:
            if (!put(connection.fd, step == 0 ? "POST /vexo/ HTTP/1.1\r\nX-Trickle: " : "a")) return false;
            connection.due = now + within(10, 50);
            return true;
        case Kind::Gone:
            if (step == 0) {
                put(connection.fd, command(kCommand));
                connection.due = now + within(0, 110);
                return true;
            }
            return false;
        case Kind::Pipelined:
            put(connection.fd, command(kCommand) + command(kCommand));
            connection.due = Clock::time_point::max();
            return true;
        case Kind::SlowReader:
            if (step == 0) {
                put(connection.fd, "GET " + download_ + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
                connection.sent = true;
                connection.late = sentLate(connection);
                connection.due = now + 100ms;
                return true;
            }
            return take(kind, connection, 512 << 10) && (connection.due = now + 100ms, true);
        case Kind::Sipping:
            if (step == 0) {
                put(connection.fd, "GET " + download_ + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
                connection.due = now + 500ms;
                return true;
            }
            return take(kind, connection, 4 << 10) && (connection.due = now + 500ms, true);
        case Kind::Steady:
            if (step == 0) {
                put(connection.fd, "GET " + download_ + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
                connection.due = now + 250ms;
                return true;
            }
            return take(kind, connection, 64 << 10) && (connection.due = now + 500ms, true);
        case Kind::TwoWrites: {
            const std::string whole = command(kCommand);
            const std::size_t head = whole.find("\r\n\r\n") + 4;
            if (step == 0) {
                put(connection.fd, std::string_view(whole).substr(0, head));
                connection.due = now + within(1, 40);
            } else {
                put(connection.fd, std::string_view(whole).substr(head));
                connection.sent = true;
                connection.late = sentLate(connection);
                connection.due = Clock::time_point::max();
            }
            return true;
        }
        }
        return false;
    }

    /// Takes what has come, `most` at a time; false once the server has closed it, the reply judged.
    bool take(Kind kind, Connection& connection, std::size_t most) {
        std::vector<char> data(std::min<std::size_t>(most, 64 << 10));
        for (std::size_t taken = 0; taken < most;) {
            const ssize_t got = ::recv(connection.fd, data.data(), std::min(data.size(), most - taken), 0);
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return true;
            if (got <= 0) {
                judge(kind, connection);
                return false;
            }
            taken += static_cast<std::size_t>(got);
            // The slow readers keep what they read to judge it; the others only the start.
            if (kind == Kind::SlowReader || kind == Kind::TwoWrites || connection.received.size() < 64) {
                connection.received.append(data.data(), static_cast<std::size_t>(got));
            }
        }
        return true;
    }

    void run(const Part& part, std::uint32_t seed) {
        std::mt19937 random(seed);
        std::vector<Connection> connections(static_cast<std::size_t>(part.connections));
        for (Connection& connection : connections) begin(part.kind, connection, random);
        std::vector<pollfd> polled(connections.size());
        while (!stopping_) {
            // It wakes when one of its own is due, or something comes, or to look whether it is stopped: a flood of
            // hundreds of processes costs the machine what its connections do, not a poll of each every moment.
            auto next = Clock::now() + 50ms;
            for (std::size_t i = 0; i < connections.size(); ++i) {
                const Connection& connection = connections[i];
                // A slow reader takes its reply only at its pace.
                const bool paced =
                    part.kind == Kind::SlowReader || part.kind == Kind::Sipping || part.kind == Kind::Steady;
                const short wanted = !connection.connected ? POLLOUT : paced ? 0 : POLLIN;
                polled[i] = {.fd = connection.fd, .events = wanted};
                if (connection.fd < 0 || connection.connected) next = std::min(next, connection.due);
            }
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now()).count();
            ::poll(polled.data(), polled.size(), static_cast<int>(std::clamp<std::int64_t>(wait, 0, 50)));
            const auto now = Clock::now();
            for (std::size_t i = 0; i < connections.size() && !stopping_; ++i) {
                Connection& connection = connections[i];
                if (connection.fd < 0) {
                    if (connection.due <= now) begin(part.kind, connection, random);
                    continue;
                }
                const short events = polled[i].revents;
                bool keep = true;
                if (!connection.connected && (events & (POLLOUT | POLLERR | POLLHUP)) != 0) {
                    int error = 0;
                    socklen_t length = sizeof error;
                    getsockopt(connection.fd, SOL_SOCKET, SO_ERROR, &error, &length);
                    connection.connected = error == 0;
                    keep = connection.connected;
                } else if (connection.connected && (events & (POLLIN | POLLHUP | POLLERR)) != 0) {
                    keep = take(part.kind, connection, 1 << 30);
                }
                if (keep && connection.connected && connection.due <= now) keep = act(part.kind, connection, random);
                if (!keep) {
                    ::close(connection.fd);
                    begin(part.kind, connection, random);
                }
            }
        }
        for (Connection& connection : connections) {
            if (connection.fd >= 0) ::close(connection.fd);
        }
    }

    int port_;
    std::string download_;
    std::atomic<bool> stopping_ = false;
    std::vector<std::thread> threads_;
};

#ifdef GRELO_FLOOD_PROGRAM
/// A `Flood` run by the program grelo-flood, whose path the build gives the targets that depend on it. The program
/// ends when its standard input closes, so a test that dies takes its flood along.
/// Starts grelo-flood with `arguments` in a job of its own, as a shell starts each program, its standard input and
/// output on pipes; throws if it cannot.
inline void spawn(std::vector<std::string> arguments, pid_t& pid, int& input, int& output) {
    arguments.insert(arguments.begin(), GRELO_FLOOD_PROGRAM);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    int in[2] = {-1, -1};
    int out[2] = {-1, -1};
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
        const int error = errno;
        for (const int fd : {in[0], in[1], out[0], out[1]}) {
            if (fd >= 0) ::close(fd);
        }
        throw std::runtime_error(fmt::format("no pipes for {}: {}", argv[0], std::strerror(error)));
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // Nothing else of this process, whose server's ends of the sockets it would keep open past their close.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    // A job of its own: its forks are its program's, and no other's.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    const int error = ::posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    input = in[1];
    output = out[0];
    if (error != 0) {
        pid = -1;
        ::close(input);
        ::close(output);
        throw std::runtime_error(fmt::format("cannot start {}: {}", argv[0], std::strerror(error)));
    }
}

class Program {
public:
    Program(int port, std::vector<Part> parts, std::uint32_t seed, std::string download = {}, Forks forks = {}) {
        std::vector<std::string> arguments = {std::to_string(port), std::to_string(seed), std::move(download)};
        for (const Part& part : parts) arguments.push_back(fmt::format("{}:{}", nameOf(part.kind), part.connections));
        if (forks.processes > 1) arguments.push_back(fmt::format("forks:{}", forks.processes));
        if (forks.lifetime > 0ms) arguments.push_back(fmt::format("lives:{}", forks.lifetime.count()));
        if (forks.apart) arguments.push_back("apart:1");
        spawn(arguments, pid_, input_, output_);
        reader_ = std::thread([this] { read(); });
    }
    ~Program() {
        // Only a test that has failed already leaves its flood to the destructor.
        try {
            stop();
        } catch (const std::exception& fault) {
            std::fprintf(stderr, "%s\n", fault.what());
        }
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    /// Ends the program and takes its final counts; throws if it did not end well with them.
    void stop() {
        if (pid_ < 0) return;
        ::close(input_);
        reader_.join();
        ::close(output_);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !stopped_) {
            throw std::runtime_error(fmt::format("the flood's program {}",
                                                 WIFEXITED(status) ? fmt::format("ended with {}", WEXITSTATUS(status))
                                                 : WIFSIGNALED(status)
                                                     ? fmt::format("was killed by signal {}", WTERMSIG(status))
                                                     : std::string("ended")) +
                                     (stopped_ ? "" : " without its final counts"));
        }
    }
    /// Waits until every part has opened its connections once, or `most` has passed, or the program has ended.
    bool waitOpened(int connections, std::chrono::milliseconds most) const {
        for (const auto due = Clock::now() + most; Clock::now() < due && !ended_; std::this_thread::sleep_for(5ms)) {
            if (seen.opened >= connections) return true;
        }
        return seen.opened >= connections;
    }

    /// As the program last told them, and final once it has stopped.
    Seen seen;

private:
    /// Lines of "running" or "stopped" and the counts, until the program ends.
    void read() {
        std::string pending;
        std::array<char, 512> data{};
        for (;;) {
            const ssize_t got = ::read(output_, data.data(), data.size());
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            pending.append(data.data(), static_cast<std::size_t>(got));
            for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
                std::array<char, 16> word{};
                int counts[5] = {};
                const std::string line = pending.substr(0, end);
                if (std::sscanf(line.c_str(), "%15s %d %d %d %d %d", word.data(), &counts[0], &counts[1], &counts[2],
                                &counts[3], &counts[4]) != 6) {
                    continue;
                }
                seen.opened = counts[0];
                seen.whole = counts[1];
                seen.refused = counts[2];
                seen.cut = counts[3];
                seen.late = counts[4];
                if (std::string_view(word.data()) == "stopped") stopped_ = true;
            }
        }
        ended_ = true;
    }

    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::thread reader_;
    std::atomic<bool> ended_ = false;
    bool stopped_ = false;
};

/// grelo-flood in a mode that answers each line it is told with one of its own: a newcomer's program, or a plain
/// server.
class Asker {
public:
    explicit Asker(std::vector<std::string> arguments) { spawn(std::move(arguments), pid_, input_, output_); }
    ~Asker() {
        ::close(input_);
        ::close(output_);
        int status = 0;
        while (pid_ > 0 && ::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    Asker(const Asker&) = delete;
    Asker& operator=(const Asker&) = delete;

    /// The next line it prints; empty once it has ended.
    std::string next() {
        for (;;) {
            if (const std::size_t end = pending_.find('\n'); end != std::string::npos) {
                std::string line = pending_.substr(0, end);
                pending_.erase(0, end + 1);
                return line;
            }
            std::array<char, 512> data{};
            const ssize_t got = ::read(output_, data.data(), data.size());
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return {};
            pending_.append(data.data(), static_cast<std::size_t>(got));
        }
    }
    /// Its answer to `line`.
    std::string tell(std::string_view line) {
        const std::string ended = std::string(line) + "\n";
        if (::write(input_, ended.data(), ended.size()) != static_cast<ssize_t>(ended.size())) return {};
        return next();
    }

private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string pending_;
};

/// The milliseconds an answer "served A B C" gives, or none for any other.
inline std::optional<std::vector<double>> timesOf(const std::string& answer) {
    if (!answer.starts_with("served")) return std::nullopt;
    std::vector<double> times;
    for (std::size_t at = 6; at < answer.size();) {
        char* end = nullptr;
        times.push_back(std::strtod(answer.c_str() + at, &end));
        if (end == answer.c_str() + at) return std::nullopt;
        at = static_cast<std::size_t>(end - answer.c_str());
    }
    return times;
}

/// A plain HTTP server with no door, in a process of its own (`plainWork`).
class PlainServer {
public:
    PlainServer() : asker_({"plain"}) {
        const std::string said = asker_.next();
        port_ = said.starts_with("plain ") ? std::atoi(said.c_str() + 6) : 0;
        if (port_ <= 0) throw std::runtime_error("the plain server said: " + said);
    }
    int port() const { return port_; }

private:
    Asker asker_;
    int port_ = 0;
};
#endif

} // namespace grelo::server::flood
