// grelo-flood: one flood of the front door from a process of its own, so that the server sees it come from another
// local program than the players beside it. `flood::Program` starts it; by hand:
//
//     grelo-flood PORT SEED DOWNLOAD KIND:CONNECTIONS...
//
// It prints "running" and the counts (opened, whole, refused, cut, late) whenever they change, and ends when its
// standard input closes or on SIGTERM, printing "stopped" and the final counts.
#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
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
    constexpr int kinds = static_cast<int>(flood::Kind::TwoWrites) + 1;
    for (int i = 0; i < kinds; ++i) {
        if (text == flood::nameOf(static_cast<flood::Kind>(i))) return static_cast<flood::Kind>(i);
    }
    int index = -1;
    if (parse(text, index) && index >= 0 && index < kinds) return static_cast<flood::Kind>(index);
    return std::nullopt;
}

int refuse(const std::string& why) {
    std::string kinds;
    for (int i = 0; i <= static_cast<int>(flood::Kind::TwoWrites); ++i) {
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

} // namespace

int main(int argc, char** argv) {
    if (argc < 5) return refuse("too few arguments");
    int port = 0;
    if (!parse(argv[1], port) || port <= 0 || port > 65535) return refuse(fmt::format("no port: '{}'", argv[1]));
    std::uint32_t seed = 0;
    if (!parse(argv[2], seed)) return refuse(fmt::format("no seed: '{}'", argv[2]));
    const std::string download = argv[3];
    std::vector<flood::Part> parts;
    for (int i = 4; i < argc; ++i) {
        const std::string_view text = argv[i];
        const std::size_t colon = text.rfind(':');
        const auto kind = kindOf(text.substr(0, colon));
        int connections = 0;
        if (colon == std::string_view::npos || !kind || !parse(text.substr(colon + 1), connections) ||
            connections <= 0) {
            return refuse(fmt::format("no KIND:CONNECTIONS: '{}'", text));
        }
        if (*kind == flood::Kind::SlowReader && download.empty()) return refuse("slow readers need a DOWNLOAD");
        parts.push_back({*kind, connections});
    }

    struct sigaction ask {};
    ask.sa_handler = end;
    sigaction(SIGTERM, &ask, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    flood::processFiles();

    flood::Flood flood(port, std::move(parts), seed, download);
    std::array<int, 5> told{-1, -1, -1, -1, -1};
    while (ending == 0) {
        pollfd input{.fd = STDIN_FILENO, .events = POLLIN};
        if (::poll(&input, 1, 5) > 0) {
            // What comes in is not read: only its end means something.
            std::array<char, 256> data{};
            const ssize_t got = ::read(STDIN_FILENO, data.data(), data.size());
            if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) break;
        }
        const std::array<int, 5> counts = countsOf(flood.seen);
        if (counts != told && !report("running", counts)) break;
        told = counts;
    }
    flood.stop();
    report("stopped", countsOf(flood.seen));
    return 0;
}
