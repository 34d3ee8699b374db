#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <limits>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace grelo::server {

/// The requests for commands the server does not have, told in the log at most once a while. A client can make any
/// number of them, and a line each would let it fill the disk, or, where the log is a pipe read late, hold every
/// command in the write. A command only counts its name here, under a lock that no line is written under; a thread of
/// its own writes the lines: that of a request after a quiet while at once, and what came in the rest of the while at
/// its end.
class UnknownCommands {
public:
    /// Seconds of the server's steady clock, which a test may set; any thread.
    using Clock = std::function<std::int64_t()>;
    using Tell = std::function<void(const std::string& line)>;

    /// One line at most this often, by `Clock`.
    static constexpr std::int64_t kWhile = 60;
    /// A line shows the first few distinct names of its while, each cut to this many bytes.
    static constexpr std::size_t kNamesShown = 4;
    static constexpr std::size_t kNameShown = 48;

    /// Lines go to the log as warnings unless `tell` takes them.
    explicit UnknownCommands(Clock clock, Tell tell = {});
    /// Tells what is still untold.
    ~UnknownCommands();
    UnknownCommands(const UnknownCommands&) = delete;
    UnknownCommands& operator=(const UnknownCommands&) = delete;

    /// On a command's thread: never waits for a line to be written.
    void note(std::string_view name);

private:
    void run();
    /// The line of what was noted since the last, which it forgets; under the lock.
    std::string takeLine(std::int64_t now);

    const Clock clock_;
    const Tell tell_;
    std::mutex mutex_;
    std::condition_variable noted_;
    std::int64_t count_ = 0;
    std::vector<std::string> names_;
    /// Another name came in past those shown.
    bool more_ = false;
    std::int64_t first_ = 0;
    /// When the next line may be written.
    std::int64_t nextLine_ = std::numeric_limits<std::int64_t>::min();
    bool stopping_ = false;
    std::thread teller_;
};

/// `text` in quotes, cut to `most` bytes (and said so), every byte but printable ASCII written as \xNN, a quote and a
/// backslash too, so that a client's name can neither forge a line of the log nor reach the terminal that shows it.
std::string printable(std::string_view text, std::size_t most);

} // namespace grelo::server
