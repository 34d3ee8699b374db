// grelo-flood: one flood of the front door from a process of its own, so that the server sees it come from another
// local program than the players beside it. `flood::Program` starts it; by hand:
//
//     grelo-flood PORT SEED DOWNLOAD KIND:CONNECTIONS... [forks:PROCESSES] [lives:MILLISECONDS] [apart:1]
//
// With forks it runs as that many processes, each with its share of every part's connections, each ending after
// about the given lifetime and forked again in its place, and with `apart` each in a job of its own. It prints
// "running" and the counts (opened, whole, refused, cut, late) whenever they change, and ends when its standard input
// closes or on SIGTERM, printing "stopped" and the final counts.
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

} // namespace

int main(int argc, char** argv) {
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
