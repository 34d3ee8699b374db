// The program a loopback connection comes from, as the system tells it: this process, another of a few files, one
// that holds a crowd of them, and a fork of this one.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

#include "localserver/door/local_programs.h"

namespace grelo::server {
namespace {

class Listener {
public:
    Listener() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{.sin_family = AF_INET, .sin_port = 0};
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(listen(fd_, 64), 0);
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        address_ = address;
    }
    ~Listener() { close(fd_); }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    /// A connection to it; only what a forked child may call.
    int connectTo() const {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        return fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address_), sizeof address_) == 0 ? fd : -1;
    }
    int accept() const { return ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC); }

private:
    int fd_;
    sockaddr_in address_{};
};

/// A child that holds `files` more and connects, until its connection is closed: a program apart in a job of its
/// own, or else a fork of this one.
pid_t connectingChild(const Listener& listener, int files, bool apart = true) {
    const pid_t child = fork();
    // Both ends set its job, so that it is in it before either goes on.
    if (apart) setpgid(child == 0 ? 0 : child, 0);
    if (child != 0) return child;
    for (int i = 0; i < files; ++i) {
        if (dup(STDERR_FILENO) < 0) _exit(3);
    }
    const int fd = listener.connectTo();
    char byte = 0;
    if (fd < 0 || ::read(fd, &byte, 1) < 0) _exit(2);
    _exit(0);
}

void endChild(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

/// What the finder told, by ticket.
struct Told {
    void take(const std::vector<LocalPrograms::Program>& found) {
        const std::scoped_lock lock(mutex);
        for (const auto& program : found) names[program.ticket] = program.name;
        more.notify_all();
    }
    /// Waits until the finder has told of `ticket`.
    std::string of(std::uint64_t ticket) {
        std::unique_lock lock(mutex);
        more.wait(lock, [&] { return names.contains(ticket); });
        return names[ticket];
    }
    /// What it has told of `ticket` so far.
    std::optional<std::string> soFar(std::uint64_t ticket) {
        const std::scoped_lock lock(mutex);
        return names.contains(ticket) ? std::optional(names[ticket]) : std::nullopt;
    }
    std::mutex mutex;
    std::condition_variable more;
    std::map<std::uint64_t, std::string> names;
};

TEST(LocalProgramsTest, AConnectionIsToldByTheProgramAtItsOtherEndUnlessThatHoldsACrowdOfFiles) {
    // Room for the crowd, in the children and here.
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
    ASSERT_GT(files.rlim_cur, 2 * LocalPrograms::kCrowdOfFiles + 64);

    Listener listener;
    // The children come before the finder's thread, so that each is a copy of one thread.
    const pid_t crowd = connectingChild(listener, static_cast<int>(LocalPrograms::kCrowdOfFiles) + 16);
    const int fromCrowd = listener.accept();
    const pid_t few = connectingChild(listener, 8);
    const int fromFew = listener.accept();
    const pid_t fork = connectingChild(listener, 8, false);
    const int fromFork = listener.accept();

    Told told;
    LocalPrograms programs([&told](const auto& found) { told.take(found); });
    // This process holds a crowd too, but of the gate's own ends, which it counts without.
    std::vector<int> gates;
    for (std::size_t i = 0; i < LocalPrograms::kCrowdOfFiles + 16; ++i) {
        gates.push_back(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        programs.own(gates.back(), true);
    }
    const int mine = listener.connectTo();
    const int fromMine = listener.accept();

    programs.ask(fromMine, 1);
    EXPECT_EQ(told.of(1), LocalPrograms::nameOf(getpid()));
    // The crowd's is asked before the other child's, and so settled by the time that one is told.
    programs.ask(fromCrowd, 2);
    programs.ask(fromFew, 3);
    EXPECT_EQ(told.of(3), LocalPrograms::nameOf(few));
    EXPECT_EQ(told.soFar(2), std::nullopt) << "a program that holds a crowd of files";
    // A program is what its forks share: a fork in this one's job is this program, one in a job of its own another.
    EXPECT_NE(LocalPrograms::nameOf(few), LocalPrograms::nameOf(getpid()));
    programs.ask(fromFork, 4);
    EXPECT_EQ(told.of(4), LocalPrograms::nameOf(getpid()));
    for (const int fd : gates) close(fd);
    close(fromFew);
    close(fromFork);
    close(mine);
    close(fromMine);
    close(fromCrowd);
    endChild(crowd);
    endChild(few);
    endChild(fork);
}

// The game's HTTP client tells its sockets, but a socket is the game's only while it still holds the ends it was
// seen with: one told closed only after it had let go of them is not the game's once another program connects from
// its port.
TEST(LocalProgramsTest, AToldSocketIsTheGamesOnlyWhileItHoldsItsEnds) {
    Listener listener;
    OwnClients game;
    const int told = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    game.opened(told);
    // From a port below those the system hands out, so that no other connection on the machine takes it once let go.
    const int yes = 1;
    setsockopt(told, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    int lowest = 32768;
    std::ifstream("/proc/sys/net/ipv4/ip_local_port_range") >> lowest;
    sockaddr_in server{}, local{.sin_family = AF_INET};
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int port = lowest - 3000; port < lowest; ++port) {
        local.sin_port = htons(static_cast<std::uint16_t>(port));
        if (bind(told, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0) break;
    }
    socklen_t length = sizeof server;
    const int other = listener.connectTo();
    ASSERT_EQ(getpeername(other, reinterpret_cast<sockaddr*>(&server), &length), 0);
    ASSERT_EQ(connect(told, reinterpret_cast<const sockaddr*>(&server), sizeof server), 0);
    length = sizeof local;
    ASSERT_EQ(getsockname(told, reinterpret_cast<sockaddr*>(&local), &length), 0);
    const int strangers = listener.accept(), games = listener.accept();
    EXPECT_FALSE(game.holdsPeerOf(strangers));
    EXPECT_TRUE(game.holdsPeerOf(games));

    // Closed at once and its number taken by another file, before the client tells, as a library that closes
    // within its call leaves it to; then a program apart connects from its port.
    const linger now{.l_onoff = 1, .l_linger = 0};
    setsockopt(told, SOL_SOCKET, SO_LINGER, &now, sizeof now);
    const int nothing = open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(dup3(nothing, told, O_CLOEXEC), told);
    close(games);
    const int from = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    setsockopt(from, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // Reset and let go within the close, so that its port is free at once.
    ASSERT_EQ(bind(from, reinterpret_cast<const sockaddr*>(&local), sizeof local), 0)
        << "its port, let go: " << std::strerror(errno);
    ASSERT_EQ(connect(from, reinterpret_cast<const sockaddr*>(&server), sizeof server), 0);
    const int fromItsPort = listener.accept();
    EXPECT_FALSE(game.holdsPeerOf(fromItsPort)) << "a connection from a port the game let go of";
    game.closed(told);
    for (const int fd : {told, nothing, other, strangers, from, fromItsPort}) close(fd);
}

/// Forks a process in a job of its own that reads what it is told on its standard input, written to `go`: the
/// child's id in the parent, 0 in the child, which holds no other file of the test's.
pid_t forkTold(int& go) {
    int told[2];
    EXPECT_EQ(pipe(told), 0);
    const pid_t child = fork();
    setpgid(child == 0 ? 0 : child, 0);
    if (child != 0) {
        close(told[0]);
        go = told[1];
        return child;
    }
    dup2(told[0], STDIN_FILENO);
    close_range(STDERR_FILENO + 1, ~0U, 0);
    return 0;
}

/// A program apart, in a job of its own, that connects once more each time it is told to, until told to end.
pid_t connectingOnRequest(const Listener& listener, int& go, int sockets = 0) {
    if (const pid_t child = forkTold(go)) return child;
    for (int i = 0; i < sockets; ++i) {
        if (::socket(AF_INET, SOCK_STREAM, 0) < 0) _exit(3);
    }
    for (char byte = 0; ::read(STDIN_FILENO, &byte, 1) == 1;) {
        if (listener.connectTo() < 0) _exit(2);
    }
    _exit(0);
}

int filesOf(pid_t pid) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(fmt::format("/proc/{}/fd", pid))) {
        files += entry.exists() ? 1 : 0;
    }
    return files;
}

// Each program heard of is looked through again for what is asked of it, once for all asked meanwhile, and only what
// none of them holds is looked for around the machine: once every program that asks has been heard of, the machine's
// other processes cost nothing, however many files they hold. Before, a program past the eight heard of lately was
// looked for around the machine, through every process's files, at every ask that came 10 ms after the last look.
TEST(LocalProgramsTest, TellingCostsWhatIsAskedAndNotTheMachinesOtherProcesses) {
    constexpr int kPrograms = 20, kOthers = 30, kOthersFiles = 300, kRounds = 3;
    rlimit bound{};
    getrlimit(RLIMIT_NOFILE, &bound);
    bound.rlim_cur = bound.rlim_max;
    setrlimit(RLIMIT_NOFILE, &bound);
    Listener listener;
    std::vector<pid_t> others;
    std::vector<int> fromOthers;
    for (int i = 0; i < kOthers; ++i) {
        others.push_back(connectingChild(listener, kOthersFiles));
        fromOthers.push_back(listener.accept());
    }
    std::vector<pid_t> programs(kPrograms);
    std::vector<int> go(kPrograms);
    for (int i = 0; i < kPrograms; ++i) programs[i] = connectingOnRequest(listener, go[i]);

    Told told;
    LocalPrograms finder([&told](const auto& found) { told.take(found); });
    std::vector<int> accepted;
    std::uint64_t ticket = 0;
    LocalPrograms::Work heard;
    for (int round = 0; round < kRounds; ++round) {
        for (int i = 0; i < kPrograms; ++i) {
            const char byte = 0;
            ASSERT_EQ(::write(go[i], &byte, 1), 1);
            accepted.push_back(listener.accept());
            finder.ask(accepted.back(), ++ticket);
            EXPECT_EQ(told.of(ticket), LocalPrograms::nameOf(programs[i])) << "round " << round << ", program " << i;
        }
        if (round == 0) heard = finder.work();
    }
    const LocalPrograms::Work after = finder.work();
    EXPECT_EQ(after.around, heard.around) << "processes looked through around the machine once all were heard of";
    // Each later ask looks through the programs heard of, this one among them, and nothing else.
    int programsFiles = filesOf(getpid());
    for (const pid_t program : programs) programsFiles += filesOf(program);
    const std::size_t asked = static_cast<std::size_t>(kPrograms) * (kRounds - 1);
    EXPECT_LE(after.files - heard.files, asked * static_cast<std::size_t>(programsFiles))
        << "files looked at for " << asked << " asks; the machine's other processes hold " << kOthers * kOthersFiles;
    EXPECT_GT(heard.files, static_cast<std::size_t>(kOthers * kOthersFiles) / 2)
        << "the first look around, through the others";

    for (const int fd : go) close(fd);
    for (const int fd : accepted) close(fd);
    for (const int fd : fromOthers) close(fd);
    for (const pid_t program : programs) endChild(program);
    for (const pid_t other : others) endChild(other);
}

// A program of a few files asked of while the finder looks through programs that each hold hundreds of sockets is
// told after a look through one of them at most: before, it waited for the rest of the pass, the finder having looked
// through its few files first, as a game's newcomer beside a flood of connections that come and go waited for every
// process of the flood.
TEST(LocalProgramsTest, AProgramOfAFewFilesAskedOfDuringALookThroughLargeOnesIsToldBeforeTheirRest) {
    constexpr int kLarge = 16, kSockets = 400, kTries = 4;
    rlimit bound{};
    getrlimit(RLIMIT_NOFILE, &bound);
    bound.rlim_cur = bound.rlim_max;
    setrlimit(RLIMIT_NOFILE, &bound);
    Listener listener;
    std::vector<pid_t> large(kLarge);
    std::vector<int> goLarge(kLarge);
    for (int i = 0; i < kLarge; ++i) large[i] = connectingOnRequest(listener, goLarge[i], kSockets);
    int goSmall = -1;
    const pid_t small = connectingOnRequest(listener, goSmall);
    const auto connect = [&](int go) {
        const char byte = 0;
        EXPECT_EQ(::write(go, &byte, 1), 1);
        return listener.accept();
    };

    Told told;
    // The files looked at when the small one is told, counted on the finder's own thread as it tells.
    std::atomic<LocalPrograms*> finding = nullptr;
    std::atomic<std::uint64_t> smallTicket = 0;
    std::atomic<std::size_t> filesWhenTold = 0;
    LocalPrograms finder([&](const auto& found) {
        for (const auto& program : found) {
            if (program.ticket == smallTicket) filesWhenTold = finding.load()->work().files;
        }
        told.take(found);
    });
    finding = &finder;
    std::uint64_t ticket = 0;
    std::vector<int> accepted;
    // Each heard of once.
    for (int i = 0; i <= kLarge; ++i) {
        accepted.push_back(connect(i < kLarge ? goLarge[i] : goSmall));
        finder.ask(accepted.back(), ++ticket);
        told.of(ticket);
    }
    for (int tri = 0; tri < kTries; ++tri) {
        std::vector<std::uint64_t> tickets;
        for (int i = 0; i < kLarge; ++i) {
            accepted.push_back(connect(goLarge[i]));
            finder.ask(accepted.back(), tickets.emplace_back(++ticket));
        }
        const int fromSmall = connect(goSmall);
        accepted.push_back(fromSmall);
        // Once the look through the large ones has begun.
        {
            std::unique_lock lock(told.mutex);
            told.more.wait(lock, [&] {
                return std::ranges::any_of(tickets, [&](std::uint64_t each) { return told.names.contains(each); });
            });
        }
        const std::size_t before = finder.work().files;
        smallTicket = ++ticket;
        finder.ask(fromSmall, ticket);
        EXPECT_EQ(told.of(ticket), LocalPrograms::nameOf(small)) << "try " << tri;
        for (const std::uint64_t each : tickets) told.of(each);
        EXPECT_LE(filesWhenTold - before,
                  static_cast<std::size_t>(2 * (kSockets + 8) + filesOf(small) + filesOf(getpid())))
            << "files looked at before the small one was told, try " << tri << "; the large ones hold "
            << kLarge * kSockets;
    }

    for (const int fd : accepted) close(fd);
    close(goSmall);
    for (const int fd : goLarge) close(fd);
    endChild(small);
    for (const pid_t each : large) endChild(each);
}

/// A program apart that holds its connections: for each byte 'c' it connects once more, and for 'r' it closes its
/// first connection and connects again, so that the new one takes the number the old one had.
pid_t reconnectingOnRequest(const Listener& listener, int& go) {
    if (const pid_t child = forkTold(go)) return child;
    std::vector<int> held;
    for (char byte = 0; ::read(STDIN_FILENO, &byte, 1) == 1;) {
        if (byte == 'r' && !held.empty()) {
            const int first = *std::ranges::min_element(held);
            close(first);
            std::erase(held, first);
        }
        const int fd = listener.connectTo();
        if (fd < 0) _exit(2);
        held.push_back(fd);
    }
    _exit(0);
}

// What is asked meanwhile is looked up in the system's table together, a few dozen in one message, rather than by a
// message each;
// and a process looked through again has its files read only where they may have changed: a number that held the
// peer of a connection the gate still holds, not hung up, still does. A number taken again by a new connection once
// the old one closed is read, and the new one told.
TEST(LocalProgramsTest, WhatIsAskedMeanwhileIsLookedUpTogetherAndAProcessLookedThroughAgainHasOnlyItsChangedFilesRead) {
    constexpr int kHeld = 200;
    rlimit bound{};
    getrlimit(RLIMIT_NOFILE, &bound);
    bound.rlim_cur = bound.rlim_max;
    setrlimit(RLIMIT_NOFILE, &bound);
    Listener listener;
    int go = -1;
    const pid_t program = reconnectingOnRequest(listener, go);
    const auto send = [&](char byte) {
        EXPECT_EQ(::write(go, &byte, 1), 1);
        return listener.accept();
    };

    Told told;
    // The finder is held in its first telling until all the rest has been asked.
    std::mutex holding;
    std::condition_variable changed;
    bool telling = false, allAsked = false;
    LocalPrograms finder([&](const auto& found) {
        {
            std::unique_lock lock(holding);
            telling = true;
            changed.notify_all();
            changed.wait(lock, [&] { return allAsked; });
        }
        told.take(found);
    });
    std::vector<int> accepted;
    for (int i = 0; i < kHeld; ++i) {
        accepted.push_back(send('c'));
        finder.own(accepted.back(), true);
    }
    finder.ask(accepted[0], 0);
    {
        std::unique_lock lock(holding);
        changed.wait(lock, [&] { return telling; });
    }
    const std::size_t queriesBefore = finder.work().queries;
    for (int i = 1; i < kHeld; ++i) finder.ask(accepted[i], static_cast<std::uint64_t>(i));
    {
        const std::scoped_lock lock(holding);
        allAsked = true;
    }
    changed.notify_all();
    for (int i = 0; i < kHeld; ++i) EXPECT_EQ(told.of(static_cast<std::uint64_t>(i)), LocalPrograms::nameOf(program));
    EXPECT_LE(finder.work().queries - queriesBefore,
              (kHeld - 1 + LocalPrograms::kAskedAtOnce - 1) / LocalPrograms::kAskedAtOnce)
        << "messages to the system for " << kHeld - 1 << " asks";

    // Another connection: its process is looked through again, and only the files that are not the peers of what the
    // gate holds are read.
    const LocalPrograms::Work before = finder.work();
    accepted.push_back(send('c'));
    finder.own(accepted.back(), true);
    finder.ask(accepted.back(), kHeld);
    EXPECT_EQ(told.of(kHeld), LocalPrograms::nameOf(program));
    const LocalPrograms::Work after = finder.work();
    EXPECT_GE(after.files - before.files, static_cast<std::size_t>(kHeld)) << "its files looked at";
    EXPECT_LE(after.links - before.links, static_cast<std::size_t>(filesOf(program) - kHeld) + 1)
        << "links read of " << filesOf(program) << " files";
    EXPECT_EQ(after.queries - before.queries, 1U);

    // Its first connection closed and another in its number: the gate's end has heard it hang up, so the number is
    // read again and the new connection found.
    accepted.push_back(send('r'));
    finder.own(accepted.back(), true);
    finder.ask(accepted.back(), kHeld + 1);
    EXPECT_EQ(told.of(kHeld + 1), LocalPrograms::nameOf(program)) << "a new connection in a number read before";

    close(go);
    for (const int fd : accepted) close(fd);
    endChild(program);
}

} // namespace
} // namespace grelo::server
