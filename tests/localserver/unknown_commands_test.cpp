#include "localserver/unknown_commands.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <numeric>
#include <regex>
#include <thread>

#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

/// The requests a line counts.
std::int64_t countOf(const std::string& line) {
    std::smatch asked;
    if (std::regex_search(line, asked, std::regex("asked ([0-9]+) times"))) return std::stoll(asked[1]);
    return 1;
}

std::int64_t countsOf(const std::vector<std::string>& lines) {
    return std::accumulate(lines.begin(), lines.end(), std::int64_t{0},
                           [](std::int64_t sum, const std::string& line) { return sum + countOf(line); });
}

bool allPrintable(const std::string& line) {
    return std::ranges::all_of(line, [](char c) { return c >= ' ' && c <= '~'; });
}

/// What the counter tells, and on which thread.
class Told {
public:
    UnknownCommands::Tell tell() {
        return [this](const std::string& line) {
            const std::lock_guard lock(mutex_);
            lines_.push_back(line);
            threads_.push_back(std::this_thread::get_id());
            came_.notify_all();
        };
    }
    void await(std::size_t lines) {
        std::unique_lock lock(mutex_);
        came_.wait(lock, [&] { return lines_.size() >= lines; });
    }
    std::vector<std::string> lines() {
        const std::lock_guard lock(mutex_);
        return lines_;
    }
    std::vector<std::thread::id> threads() {
        const std::lock_guard lock(mutex_);
        return threads_;
    }

private:
    std::mutex mutex_;
    std::condition_variable came_;
    std::vector<std::string> lines_;
    std::vector<std::thread::id> threads_;
};

TEST(UnknownCommandsTest, AWhileOfUnknownCommandsIsOneLineThatCountsThemAndShowsAFewNamesMadeSafe) {
    constexpr std::int64_t kStart = 1000;
    std::atomic<std::int64_t> clock = kStart;
    Told told;
    // A client makes names as it likes: ones that would forge a line, or speak to the terminal, or fill the disk.
    const std::vector<std::string> names = {
        "user.mypage3",     "a\n12:00:00.000 error forged", std::string(200'000, 'A'),
        "\x1b]0;owned\x07", "\xff\xfe\xe8\xbe\xb2",         "q\"uote\\"};
    constexpr int kNoted = 10'000;
    {
        UnknownCommands unknown([&] { return clock.load(); }, told.tell());
        // A command asked for after a quiet while is told at once.
        unknown.note("first");
        told.await(1);
        for (int i = 0; i < kNoted; ++i) unknown.note(names[i % names.size()]);
        clock = kStart + UnknownCommands::kWhile - 1;
        unknown.note("late");
        clock = kStart + UnknownCommands::kWhile;
        unknown.note("after");
        told.await(2);
    }
    // The stop tells what is left: nothing, unless the teller woke between the clock's step and the last name.
    const std::vector<std::string> lines = told.lines();
    ASSERT_GE(lines.size(), 2U);
    EXPECT_LE(lines.size(), 3U);
    EXPECT_EQ(lines[0], "The local server has no command \"first\".");
    EXPECT_EQ(countsOf(lines), 1 + kNoted + 2);
    EXPECT_EQ(lines[1], fmt::format("The local server has no command \"user.mypage3\", \"a\\x0a12:00:00.000 error "
                                    "forged\", \"{}\" (cut short), \"\\x1b]0;owned\\x07\" and others, asked {} times "
                                    "within 60 s.",
                                    std::string(UnknownCommands::kNameShown, 'A'), countOf(lines[1])));
    for (const std::string& line : lines) {
        EXPECT_TRUE(allPrintable(line)) << line;
        EXPECT_LT(line.size(), 1000U);
    }
    for (const std::thread::id thread : told.threads()) EXPECT_NE(thread, std::this_thread::get_id());
}

TEST(UnknownCommandsTest, AClockSetBackEndsTheWhile) {
    std::atomic<std::int64_t> clock = 5000;
    Told told;
    UnknownCommands unknown([&] { return clock.load(); }, told.tell());
    unknown.note("before");
    told.await(1);
    // As after a reboot, or a test that sets the steady clock back: the while is not waited for past the clock's
    // own reach.
    clock = 10;
    unknown.note("after");
    told.await(2);
    EXPECT_EQ(told.lines()[1], "The local server has no command \"after\".");
}

/// The standard error, a pipe that is full until `drain`.
class FullLog {
public:
    FullLog() {
        if (pipe2(ends_, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
        fcntl(ends_[1], F_SETPIPE_SZ, 4096);
        fcntl(ends_[1], F_SETFL, O_NONBLOCK);
        const std::string filler(4096, '.');
        while (write(ends_[1], filler.data(), filler.size()) > 0) {
        }
        fcntl(ends_[1], F_SETFL, 0);
        std::fflush(stderr);
        kept_ = dup(STDERR_FILENO);
        dup2(ends_[1], STDERR_FILENO);
    }
    FullLog(const FullLog&) = delete;
    FullLog& operator=(const FullLog&) = delete;
    ~FullLog() {
        if (kept_ < 0) return;
        drain();
        restore();
    }

    /// Reads the pipe from now on, so that a write to it ends.
    void drain() {
        if (reader_.joinable()) return;
        reader_ = std::thread([this] {
            char piece[4096];
            for (long got = 0; (got = read(ends_[0], piece, sizeof piece)) > 0;) read_.append(piece, got);
        });
    }
    /// The standard error as it was; what the pipe held, without its filler.
    std::string restore() {
        if (kept_ < 0) return read_;
        dup2(kept_, STDERR_FILENO);
        close(kept_);
        kept_ = -1;
        close(ends_[1]);
        reader_.join();
        close(ends_[0]);
        read_.erase(0, read_.find_first_not_of('.'));
        return read_;
    }

private:
    int ends_[2] = {-1, -1};
    int kept_ = -1;
    std::thread reader_;
    std::string read_;
};

TEST(UnknownCommandsTest, CommandsAreAnsweredWhileTheLogIsAPipeThatNobodyReadsAndItGetsAFewLines) {
    // Each request for a command the server does not have wrote a line while it held the world: a pipe read late
    // held every command until it was read, and a flood of names wrote hundreds of lines a second.
    FullLog log;
    auto server = std::make_unique<LocalServer>(ServerTest::options());
    Device device(server->port());
    constexpr int kRequests = 300;
    int answered = 0;
    for (int i = 0; i < kRequests; ++i) {
        const std::string name = i == 0 ? std::string(200'000, 'A') : fmt::format("no.such\x1b[{}m", i);
        const Device::Response response = device.post(name);
        // A command that waits for the log would wait until the test's patience ends, and so would every one after.
        if (response.status != 200 || Json::parse(response.body).at("res_code") != -1) break;
        ++answered;
    }
    EXPECT_EQ(answered, kRequests);
    log.drain();
    server.reset();
    const std::string logged = log.restore();

    std::vector<std::string> lines;
    for (std::size_t from = 0, end = 0; from < logged.size(); from = end + 1) {
        end = std::min(logged.find('\n', from), logged.size());
        lines.push_back(logged.substr(from, end - from));
    }
    // The server's clock stands still: its first line at once, and the rest as it stops.
    EXPECT_GE(lines.size(), 1U);
    EXPECT_LE(lines.size(), 2U) << logged.substr(0, 2000);
    for (const std::string& line : lines) {
        EXPECT_NE(line.find("has no command"), line.npos) << line;
        EXPECT_TRUE(allPrintable(line)) << line;
    }
    EXPECT_EQ(countsOf(lines), answered);
    EXPECT_NE(logged.find(fmt::format("\"{}\" (cut short)", std::string(UnknownCommands::kNameShown, 'A'))),
              logged.npos)
        << logged.substr(0, 2000);
}

} // namespace
} // namespace grelo::server
