/*
 * Gathers the names of unknown commands and writes them to the log as combined lines. `note` adds
 * to the shared count and names and wakes the teller thread, which sleeps in `run`, takes the
 * gathered state through `takeLine` and writes with the mutex released. Destruction wakes it a
 * last time and joins it.
 */
#include "localserver/unknown_commands.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>

#include "engine/base/log.h"

namespace grelo::server {

UnknownCommands::UnknownCommands(Clock clock, Tell tell)
    : clock_(std::move(clock)),
      tell_(tell ? std::move(tell) : [](const std::string& line) { log::warn("{}", line); }),
      teller_([this] { run(); }) {}

UnknownCommands::~UnknownCommands() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    noted_.notify_one();
    teller_.join();
}

void UnknownCommands::note(std::string_view name) {
    const std::int64_t now = clock_();
    bool wake = false;
    {
        const std::lock_guard lock(mutex_);
        if (count_++ == 0) first_ = now;
        if (!more_) {
            // Cut before the comparison, so long names that share their first 48 bytes and are
            // both cut count as one.
            std::string shown = printable(name, kNameShown);
            if (std::ranges::find(names_, shown) == names_.end()) {
                if (names_.size() < kNamesShown) {
                    names_.push_back(std::move(shown));
                } else {
                    more_ = true;
                }
            }
        }
        // The teller waits for the while's end in the machine's time, which a test's clock does not keep to.
        wake = count_ == 1 || now >= nextLine_;
    }
    if (wake) noted_.notify_one();
}

void UnknownCommands::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        const std::int64_t now = clock_();
        // A clock set back (a test's, or another boot's) ends the while.
        if (count_ > 0 && (now >= nextLine_ || nextLine_ - now > kWhile)) {
            const std::string line = takeLine(now);
            nextLine_ = now + kWhile;
            lock.unlock();
            tell_(line);
            lock.lock();
        } else if (count_ > 0) {
            // A line at 100 sets `nextLine_` to 160; requests at 110 and 130 then wait here and
            // come out as asked 2 times within 50 s.
            noted_.wait_for(lock, std::chrono::seconds(nextLine_ - now));
        } else {
            noted_.wait(lock);
        }
    }
    if (count_ == 0) return;
    // What was noted after the last line is told at once on stopping, even if its while has not
    // ended.
    const std::string line = takeLine(clock_());
    lock.unlock();
    tell_(line);
}

std::string UnknownCommands::takeLine(std::int64_t now) {
    std::string line = fmt::format("The local server has no command {}", fmt::join(names_, ", "));
    if (more_) line += " and others";
    if (count_ > 1)
        line += fmt::format(", asked {} times within {} s", count_, std::max<std::int64_t>(now - first_, 1));
    line += '.';
    count_ = 0;
    names_.clear();
    more_ = false;
    return line;
}

std::string printable(std::string_view text, std::size_t most) {
    std::string shown = "\"";
    // The cut counts bytes of the input, not of the output: a newline takes four characters as
    // \x0a.
    for (const char c : text.substr(0, most)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= ' ' && byte <= '~' && c != '"' && c != '\\') {
            shown += c;
        } else {
            shown += fmt::format("\\x{:02x}", byte);
        }
    }
    shown += '"';
    if (text.size() > most) shown += " (cut short)";
    return shown;
}

} // namespace grelo::server
