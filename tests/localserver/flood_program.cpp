// grelo-flood: one flood of the front door from a process of its own, so that the server sees it come from another
// local program than the players beside it. `flood::Program` starts it; by hand:
//
//     grelo-flood PORT SEED DOWNLOAD KIND:CONNECTIONS... [forks:PROCESSES] [lives:MILLISECONDS] [apart:1]
//     grelo-flood newcomer PORT
//     grelo-flood plain
//
// With forks it runs as that many processes, each with its share of every part's connections, each ending after
// about the given lifetime and forked again in its place, and with `apart` each in a job of its own. It prints
// "running" and the counts (opened, whole, refused, cut, late) whenever they change, and ends when its standard input
// closes or on SIGTERM, printing "stopped" and the final counts.
//
// `newcomer` is a program of a few files beside the flood, as the game is beside a server of its own: for each line
// "newcomer" it sends a newcomer's first three commands, each on a connection of its own, and prints "served" and
// their milliseconds or "failed" and the first not served; for "register NAME" the same and a registration, and
// prints "registered" and the player's cookie; for "player COOKIE" a registered player's `user.mypage2` on a
// connection of its own; for "plain PORT" three requests to a plain server. `plain` is that server: it prints
// "plain PORT", and answers each request on a connection of its own after a fixed piece of work and a synced write,
// with no door, until its standard input closes.
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <new>
#include <optional>

#include "localserver/flood.h"

namespace {

using namespace grelo::server;

volatile std::sig_atomic_t ending = 0;

void end(int) {
    ending = 1;
}

template <typename Number>
bool parse(std::string_view text, Number& value) {
    const auto [at, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && at == text.data() + text.size();
}

/// A kind by its name or its index.
std::optional<flood::Kind> kindOf(std::string_view text) {
    constexpr int kinds = static_cast<int>(flood::Kind::Steady) + 1;
    for (int i = 0; i < kinds; ++i) {
        if (text == flood::nameOf(static_cast<flood::Kind>(i))) return static_cast<flood::Kind>(i);
    }
    int index = -1;
    if (parse(text, index) && index >= 0 && index < kinds) return static_cast<flood::Kind>(index);
    return std::nullopt;
}

int refuse(const std::string& why) {
    std::string kinds;
    for (int i = 0; i <= static_cast<int>(flood::Kind::Steady); ++i) {
        kinds += fmt::format("{}'{}' or {}", i == 0 ? "" : ", ", flood::nameOf(static_cast<flood::Kind>(i)), i);
    }
    fmt::print(stderr,
               "grelo-flood: {}\nusage: grelo-flood PORT SEED DOWNLOAD KIND:CONNECTIONS...\n"
               "  DOWNLOAD: the path the slow readers GET, or empty\n  KIND: {}\n",
               why, kinds);
    return 2;
}

/// One line of counts; false once no one reads them.
bool report(const char* word, const std::array<int, 5>& counts) {
    const std::string line =
        fmt::format("{} {} {} {} {} {}\n", word, counts[0], counts[1], counts[2], counts[3], counts[4]);
    return ::write(STDOUT_FILENO, line.data(), line.size()) == static_cast<ssize_t>(line.size());
}

std::array<int, 5> countsOf(const flood::Seen& seen) {
    return {seen.opened, seen.whole, seen.refused, seen.cut, seen.late};
}

/// Reports the counts whenever they change, calling `between` each time, until standard input closes or the program
/// is told to end.
template <typename Between>
void watch(const flood::Seen& seen, Between between) {
    std::array<int, 5> told{-1, -1, -1, -1, -1};
    while (ending == 0) {
        pollfd input{.fd = STDIN_FILENO, .events = POLLIN};
        if (::poll(&input, 1, 5) > 0) {
            // What comes in is not read: only its end means something.
            std::array<char, 256> data{};
            const ssize_t got = ::read(STDIN_FILENO, data.data(), data.size());
            if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) break;
        }
        between();
        const std::array<int, 5> counts = countsOf(seen);
        if (counts != told && !report("running", counts)) break;
        told = counts;
    }
}

/// Lines of standard input, one at a time, until it closes.
bool nextLine(std::string& pending, std::string& line) {
    for (;;) {
        if (const std::size_t end = pending.find('\n'); end != std::string::npos) {
            line = pending.substr(0, end);
            pending.erase(0, end + 1);
            return true;
        }
        std::array<char, 512> data{};
        const ssize_t got = ::read(STDIN_FILENO, data.data(), data.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        pending.append(data.data(), static_cast<std::size_t>(got));
    }
}

bool say(const std::string& line) {
    const std::string ended = line + "\n";
    return ::write(STDOUT_FILENO, ended.data(), ended.size()) == static_cast<ssize_t>(ended.size());
}

int newcomers(int port) {
    std::string pending, line;
    while (nextLine(pending, line)) {
        std::string told;
        if (line == "newcomer") {
            const flood::Newcomer newcomer = flood::arrive(port);
            told = newcomer.failed.empty() ? fmt::format("served {:.2f} {:.2f} {:.2f}", newcomer.times[0],
                                                         newcomer.times[1], newcomer.times[2])
                                           : "failed " + newcomer.failed;
        } else if (line.starts_with("register ")) {
            // A name of the player's own, in the form's words.
            const flood::Newcomer newcomer = flood::arrive(port);
            const std::string reply = flood::askOnce(
                port, flood::commandOf(fmt::format("api=register&name={}&sex=0&by=2000&bm=1&bd=1&bp=0&avatar={}",
                                                   line.substr(9), newcomer.outfit),
                                       newcomer.cookie));
            told = newcomer.failed.empty() && flood::served(reply) ? "registered " + newcomer.cookie
                                                                   : "failed register: " + newcomer.failed + reply;
        } else if (line.starts_with("player ")) {
            const auto start = flood::Clock::now();
            const std::string reply = flood::askOnce(port, flood::commandOf("api=user.mypage2", line.substr(7)));
            told = flood::served(reply) ? fmt::format("served {:.2f}", flood::since(start))
                                        : "failed user.mypage2: " + reply.substr(0, reply.find("\r\n"));
        } else if (line.starts_with("plain ")) {
            int plain = 0;
            if (!parse(std::string_view(line).substr(6), plain)) return refuse("no plain port: " + line);
            told = "served";
            for (int i = 0; i < 3; ++i) {
                const auto start = flood::Clock::now();
                const std::string reply = flood::askOnce(plain, flood::commandOf("api=data.get_version"));
                if (!flood::served(reply)) {
                    told = "failed plain";
                    break;
                }
                told += fmt::format(" {:.2f}", flood::since(start));
            }
        } else {
            return refuse("no such line: " + line);
        }
        if (!say(told)) break;
    }
    return 0;
}

int plain() {
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0};
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    std::array<char, 32> name{"/tmp/grelo-plain-XXXXXX"};
    const int disk = ::mkstemp(name.data());
    if (disk >= 0) ::unlink(name.data());
    if (listener < 0 || disk < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, SOMAXCONN) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        !say(fmt::format("plain {}", ntohs(address.sin_port)))) {
        return refuse("no plain server");
    }
    constexpr std::string_view kReply =
        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 14\r\nConnection: close\r\n\r\n"
        "{\"res_code\":0}";
    for (;;) {
        std::array<pollfd, 2> waiting{pollfd{.fd = STDIN_FILENO, .events = POLLIN},
                                      pollfd{.fd = listener, .events = POLLIN}};
        if (::poll(waiting.data(), waiting.size(), -1) < 0 && errno != EINTR) return 1;
        if (waiting[0].revents != 0) {
            std::array<char, 64> data{};
            if (::read(STDIN_FILENO, data.data(), data.size()) <= 0) return 0;
        }
        if ((waiting[1].revents & POLLIN) == 0) continue;
        const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        // The head and a body by its length, read whole before the work.
        std::string request;
        std::array<char, 4096> piece{};
        for (;;) {
            const ssize_t got = ::recv(client, piece.data(), piece.size(), 0);
            if (got <= 0) break;
            request.append(piece.data(), static_cast<std::size_t>(got));
            const std::size_t end = request.find("\r\n\r\n");
            if (end == std::string::npos) continue;
            std::size_t body = 0;
            if (const std::size_t at = request.find("Content-Length: "); at != std::string::npos && at < end) {
                std::from_chars(request.data() + at + 16, request.data() + end, body);
            }
            if (request.size() >= end + 4 + body) {
                flood::plainWork(disk);
                [[maybe_unused]] const auto sent = ::send(client, kReply.data(), kReply.size(), MSG_NOSIGNAL);
                break;
            }
        }
        ::close(client);
    }
}

} // namespace

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    if (argc == 2 && std::string_view(argv[1]) == "plain") return plain();
    if (argc == 3 && std::string_view(argv[1]) == "newcomer") {
        int port = 0;
        if (!parse(argv[2], port) || port <= 0 || port > 65535) return refuse(fmt::format("no port: '{}'", argv[2]));
        return newcomers(port);
    }
    if (argc < 5) return refuse("too few arguments");
    int port = 0;
    if (!parse(argv[1], port) || port <= 0 || port > 65535) return refuse(fmt::format("no port: '{}'", argv[1]));
    std::uint32_t seed = 0;
    if (!parse(argv[2], seed)) return refuse(fmt::format("no seed: '{}'", argv[2]));
    const std::string download = argv[3];
    std::vector<flood::Part> parts;
    flood::Forks forks;
    for (int i = 4; i < argc; ++i) {
        const std::string_view text = argv[i];
        const std::size_t colon = text.rfind(':');
        if (text.starts_with("forks:")) {
            if (!parse(text.substr(colon + 1), forks.processes) || forks.processes <= 0) {
                return refuse(fmt::format("no forks: '{}'", text));
            }
            continue;
        }
        if (text.starts_with("apart:")) {
            forks.apart = text.substr(colon + 1) != "0";
            continue;
        }
        if (text.starts_with("lives:")) {
            int lifetime = 0;
            if (!parse(text.substr(colon + 1), lifetime) || lifetime < 0) {
                return refuse(fmt::format("no lifetime: '{}'", text));
            }
            forks.lifetime = std::chrono::milliseconds(lifetime);
            continue;
        }
        const auto kind = kindOf(text.substr(0, colon));
        int connections = 0;
        if (colon == std::string_view::npos || !kind || !parse(text.substr(colon + 1), connections) ||
            connections <= 0) {
            return refuse(fmt::format("no KIND:CONNECTIONS: '{}'", text));
        }
        const bool downloads =
            *kind == flood::Kind::SlowReader || *kind == flood::Kind::Sipping || *kind == flood::Kind::Steady;
        if (downloads && download.empty()) return refuse("downloads need a DOWNLOAD");
        parts.push_back({*kind, connections});
    }

    struct sigaction ask {};
    ask.sa_handler = end;
    sigaction(SIGTERM, &ask, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    flood::processFiles();

    if (forks.processes == 1 && forks.lifetime == std::chrono::milliseconds(0) && !forks.apart) {
        flood::Flood flood(port, std::move(parts), seed, download);
        watch(flood.seen, [] {});
        flood.stop();
        report("stopped", countsOf(flood.seen));
        return 0;
    }
    // The processes add to one set of counts, in memory they share.
    void* memory = ::mmap(nullptr, sizeof(flood::Seen), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return refuse("no shared memory for the counts");
    auto* seen = new (memory) flood::Seen;
    for (flood::Part& part : parts) part.connections = std::max(1, part.connections / forks.processes);
    std::vector<pid_t> children(static_cast<std::size_t>(forks.processes), -1);
    std::mt19937 lives(seed);
    std::uint32_t forked = 0;
    const auto fork = [&](pid_t& child) {
        const auto lifetime = forks.lifetime == std::chrono::milliseconds(0)
                                  ? flood::Clock::duration::max()
                                  : std::chrono::duration_cast<flood::Clock::duration>(
                                        forks.lifetime * std::uniform_real_distribution(0.5, 1.5)(lives));
        const std::uint32_t ownSeed = seed + 7919 * ++forked;
        child = ::fork();
        if (child != 0) return;
        // It goes with the one that forked it, whatever happens to that.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (forks.apart) ::setpgid(0, 0);
        ::close(STDOUT_FILENO);
        const auto ends = lifetime == flood::Clock::duration::max() ? flood::Clock::time_point::max()
                                                                    : flood::Clock::now() + lifetime;
        {
            flood::Flood flood(port, parts, ownSeed, download, seen);
            while (ending == 0 && flood::Clock::now() < ends) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ::_exit(0);
    };
    for (pid_t& child : children) fork(child);
    watch(*seen, [&] {
        // One that has ended is forked again in its place.
        for (int status = 0;;) {
            const pid_t ended = ::waitpid(-1, &status, WNOHANG);
            if (ended <= 0) break;
            if (const auto slot = std::ranges::find(children, ended); slot != children.end()) fork(*slot);
        }
    });
    for (const pid_t child : children) {
        if (child > 0) ::kill(child, SIGTERM);
    }
    for (const pid_t child : children) {
        int status = 0;
        while (child > 0 && ::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    report("stopped", countsOf(*seen));
    return 0;
}
