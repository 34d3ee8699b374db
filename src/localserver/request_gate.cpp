#include "localserver/request_gate.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <queue>
#include <stdexcept>
#include <unordered_map>

namespace grelo::server {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kLargestHeaders = 64 * 1024;
constexpr std::size_t kReadChunk = 16 * 1024;
/// A file is sent no faster than this at a time, so that one download does not keep the others waiting.
constexpr std::size_t kFilePiece = 256 * 1024;
constexpr std::string_view kHeadersEnd = "\r\n\r\n";
/// A chunk's size with its extensions.
constexpr std::size_t kLongestChunkLine = 1024;
constexpr int kBadRequest = 400;
constexpr int kLengthRequired = 411;
constexpr int kTooLarge = 413;
constexpr int kHeadersTooLarge = 431;
constexpr int kNotImplemented = 501;
constexpr int kUnavailable = 503;
constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

bool sameWord(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

std::string_view trimmed(std::string_view text) {
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == text.npos) return {};
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

int millisecondsUntil(Clock::time_point due) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(due - Clock::now()).count();
    return static_cast<int>(std::clamp<std::int64_t>(left, 0, std::numeric_limits<int>::max()));
}

/// Drops the header that asks for an interim reply the gate has already sent, so that the worker does not send another.
void dropExpect(std::string& received, std::size_t headerLength) {
    std::size_t line = received.find("\r\n") + 2;
    while (line < headerLength - 2) {
        const std::size_t end = received.find("\r\n", line);
        if (sameWord(std::string_view(received).substr(line, 7), "expect:")) {
            received.erase(line, end + 2 - line);
            return;
        }
        line = end + 2;
    }
}

std::string sessionIn(std::string_view cookies) {
    for (std::size_t start = 0; start < cookies.size();) {
        const std::size_t end = std::min(cookies.find(';', start), cookies.size());
        const std::string_view cookie = trimmed(cookies.substr(start, end - start));
        if (cookie.starts_with(kSessionCookie)) return std::string(cookie.substr(kSessionCookie.size()));
        start = end + 1;
    }
    return {};
}

} // namespace

std::string peerAddress(int socket) {
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    if (getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &length) != 0) return {};
    std::array<char, INET6_ADDRSTRLEN> text{};
    const void* address = nullptr;
    if (peer.ss_family == AF_INET) address = &reinterpret_cast<const sockaddr_in&>(peer).sin_addr;
    if (peer.ss_family == AF_INET6) address = &reinterpret_cast<const sockaddr_in6&>(peer).sin6_addr;
    if (address == nullptr || inet_ntop(peer.ss_family, address, text.data(), text.size()) == nullptr) return {};
    return text.data();
}

SentFile& SentFile::operator=(SentFile&& other) noexcept {
    std::swap(fd_, other.fd_);
    std::swap(offset_, other.offset_);
    std::swap(left_, other.left_);
    return *this;
}

SentFile::~SentFile() {
    if (fd_ >= 0) close(fd_);
}

long SentFile::sendTo(int socket, std::size_t most) {
    off_t offset = offset_;
    const ssize_t put = sendfile(socket, fd_, &offset, std::min(most, left_));
    if (put > 0) {
        offset_ = offset;
        left_ -= static_cast<std::size_t>(put);
    }
    return put;
}

RequestFraming::State RequestFraming::follow(std::string_view received) {
    if (state_ == State::Partial && headerLength_ == 0) state_ = readHeaders(received);
    if (state_ == State::Partial && headerLength_ > 0) {
        if (chunked_) {
            state_ = readChunks(received);
        } else if (received.size() - headerLength_ >= bodyLength_) {
            state_ = State::Whole;
        }
    }
    return state_;
}

RequestFraming::State RequestFraming::refuse(int status) {
    status_ = status;
    return State::Refused;
}

RequestFraming::State RequestFraming::readHeaders(std::string_view received) {
    const std::size_t end = received.find(kHeadersEnd, searched_);
    if (end == received.npos) {
        // The end may begin in the last bytes that have come.
        searched_ = std::max(searched_, received.size() - std::min(received.size(), kHeadersEnd.size() - 1));
        return received.size() > kLargestHeaders ? refuse(kHeadersTooLarge) : State::Partial;
    }
    if (end > kLargestHeaders) return refuse(kHeadersTooLarge);
    headerLength_ = end + kHeadersEnd.size();
    const std::string_view method = received.substr(0, received.find(' '));
    std::optional<std::size_t> length;
    std::optional<std::string_view> coding;
    for (std::size_t line = received.find("\r\n") + 2; line < end + 2;) {
        const std::size_t lineEnd = received.find("\r\n", line);
        const std::string_view header = received.substr(line, lineEnd - line);
        line = lineEnd + 2;
        const std::size_t colon = header.find(':');
        if (colon == header.npos) continue;
        const std::string_view key = trimmed(header.substr(0, colon));
        const std::string_view value = trimmed(header.substr(colon + 1));
        if (sameWord(key, "content-length")) {
            std::size_t number = 0;
            const auto [stop, error] = std::from_chars(value.data(), value.data() + value.size(), number);
            if (error == std::errc::result_out_of_range) return refuse(kTooLarge);
            if (error != std::errc() || stop != value.data() + value.size()) return refuse(kBadRequest);
            // Two that disagree leave the body's end to whoever reads it, as a smuggled request would wish.
            if (length && *length != number) return refuse(kBadRequest);
            length = number;
        } else if (sameWord(key, "transfer-encoding")) {
            if (coding) return refuse(kBadRequest);
            coding = value;
        } else if (sameWord(key, "expect")) {
            expectsContinue_ = sameWord(value, "100-continue");
        } else if (sameWord(key, "cookie") && session_.empty()) {
            session_ = sessionIn(value);
        }
    }
    if (coding) {
        // Coding names are read in either case, as HTTP has them.
        if (!sameWord(*coding, "chunked")) return refuse(kNotImplemented);
        if (length) return refuse(kBadRequest);
        chunked_ = true;
        nextChunk_ = headerLength_;
        return State::Partial;
    }
    if (!length) {
        const bool bodied = method == "POST" || method == "PUT" || method == "PATCH";
        if (bodied) return refuse(kLengthRequired);
    }
    bodyLength_ = length.value_or(0);
    return bodyLength_ > largestBody_ ? refuse(kTooLarge) : State::Partial;
}

RequestFraming::State RequestFraming::readChunks(std::string_view received) {
    for (;;) {
        const std::size_t lineEnd = received.find("\r\n", nextChunk_);
        if (lineEnd == received.npos) {
            return received.size() - nextChunk_ > kLongestChunkLine ? refuse(kBadRequest) : State::Partial;
        }
        if (inTrailers_) {
            // The trailers end with an empty line; their fields are not read.
            if (lineEnd == nextChunk_) return State::Whole;
            nextChunk_ = lineEnd + 2;
            continue;
        }
        const std::string_view line = received.substr(nextChunk_, lineEnd - nextChunk_);
        const std::string_view digits = trimmed(line.substr(0, line.find(';')));
        std::size_t size = 0;
        const auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), size, 16);
        if (error == std::errc::result_out_of_range) return refuse(kTooLarge);
        if (digits.empty() || error != std::errc() || stop != digits.data() + digits.size()) {
            return refuse(kBadRequest);
        }
        if (size > largestBody_ - chunksLength_) return refuse(kTooLarge);
        if (size == 0) {
            inTrailers_ = true;
            nextChunk_ = lineEnd + 2;
            continue;
        }
        // The data is passed over by its size, never searched, so that data that looks like the last chunk ends
        // nothing.
        const std::size_t dataEnd = lineEnd + 2 + size;
        if (received.size() < dataEnd + 2) return State::Partial;
        if (received.substr(dataEnd, 2) != "\r\n") return refuse(kBadRequest);
        chunksLength_ += size;
        nextChunk_ = dataEnd + 2;
    }
}

std::string refusalReply(int status) {
    const std::string_view reason = status == kBadRequest        ? "Bad Request"
                                    : status == kLengthRequired  ? "Length Required"
                                    : status == kTooLarge        ? "Content Too Large"
                                    : status == kHeadersTooLarge ? "Request Header Fields Too Large"
                                    : status == kUnavailable     ? "Service Unavailable"
                                                                 : "Not Implemented";
    // A client turned away for want of room may come back in a moment.
    const std::string_view retry = status == kUnavailable ? "Retry-After: 1\r\n" : "";
    return fmt::format("HTTP/1.1 {} {}\r\nContent-Length: 0\r\n{}Connection: close\r\n\r\n", status, reason, retry);
}

/// An admitted connection, from its first byte to its reply's last.
struct RequestGate::Connection {
    enum class Phase { Reading, Serving, Sending };

    int socket = -1;
    Phase phase = Phase::Reading;
    /// When it is given up: its request's deadline, and then a while after the client last took some of its reply.
    Clock::time_point due;
    RequestFraming framing;
    std::string received;
    bool continued = false;
    /// The client has sent all that it will.
    bool ended = false;
    std::string reply;
    std::size_t sent = 0;
    SentFile file = {};
};

RequestGate::RequestGate(const Limits& limits, Serve serve, Turns& turns)
    : limits_(limits), serve_(std::move(serve)), turns_(turns) {
    wakeUp_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeUp_ < 0) throw std::runtime_error("Cannot make the server's wake-up event.");
    watcher_ = std::thread([this] { watch(); });
    for (std::size_t i = 0; i < limits_.workers; ++i) workers_.emplace_back([this] { work(); });
}

RequestGate::~RequestGate() {
    stop();
    close(wakeUp_);
}

void RequestGate::admit(int socket) {
    fcntl(socket, F_SETFL, fcntl(socket, F_GETFL) | O_NONBLOCK);
    const int yes = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    // Each connection kept costs memory and a file, a download two; past the bound the client is told to come back.
    if (open_ >= limits_.connections) {
        const std::string busy = refusalReply(kUnavailable);
        [[maybe_unused]] const auto sent = send(socket, busy.data(), busy.size(), MSG_NOSIGNAL);
        close(socket);
        return;
    }
    ++open_;
    {
        const std::scoped_lock lock(mutex_);
        if (stopping_) {
            release(socket);
            return;
        }
        admitted_.push_back(socket);
    }
    wake();
}

void RequestGate::wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = write(wakeUp_, &one, sizeof one);
}

void RequestGate::release(int socket) {
    close(socket);
    --open_;
}

void RequestGate::stop() {
    {
        const std::scoped_lock lock(mutex_);
        if (stopping_) return;
        stopping_ = true;
    }
    wake();
    ready_.notify_all();
    watcher_.join();
    for (std::thread& worker : workers_) worker.join();
    for (const auto& [client, arrivals] : arrived_) {
        for (const Arrival& arrival : arrivals) release(arrival.socket);
    }
    for (const Arrival& arrival : answered_) release(arrival.socket);
    arrived_.clear();
    answered_.clear();
}

bool RequestGate::readFrom(Connection& connection) {
    std::array<char, kReadChunk> chunk{};
    for (;;) {
        const ssize_t got = recv(connection.socket, chunk.data(), chunk.size(), 0);
        if (got > 0) {
            connection.received.append(chunk.data(), static_cast<std::size_t>(got));
            if (connection.received.size() > kLargestHeaders + limits_.largestBody) return false;
            continue;
        }
        connection.ended = got == 0;
        return got == 0 || errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    }
}

bool RequestGate::sendTo(Connection& sending) const {
    while (sending.sent < sending.reply.size()) {
        const ssize_t put = send(sending.socket, sending.reply.data() + sending.sent,
                                 sending.reply.size() - sending.sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (put < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        sending.sent += static_cast<std::size_t>(put);
        sending.due = Clock::now() + limits_.writeIdle;
    }
    // One piece per wake, so that every download moves on in turn.
    if (sending.file.left() > 0) {
        const long put = sending.file.sendTo(sending.socket, kFilePiece);
        if (put < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        // A file that ends before its length has shrunk since; the client sees the reply cut short.
        if (put == 0) return false;
        sending.due = Clock::now() + limits_.writeIdle;
        return sending.file.left() > 0;
    }
    return false;
}

void RequestGate::watch() {
    // Each wake costs what has happened, never what is kept: the system tells which connections have something,
    // and the deadlines are kept in order.
    const int events = epoll_create1(EPOLL_CLOEXEC);
    if (events < 0) throw std::runtime_error("Cannot make the server's list of connections.");
    const auto watchFor = [events](int op, int socket, std::uint32_t wanted) {
        epoll_event event{.events = wanted, .data = {.fd = socket}};
        epoll_ctl(events, op, socket, &event);
    };
    watchFor(EPOLL_CTL_ADD, wakeUp_, EPOLLIN);
    std::unordered_map<int, Connection> connections;
    using Deadline = std::pair<Clock::time_point, int>;
    std::priority_queue<Deadline, std::vector<Deadline>, std::greater<>> deadlines;

    /// What a request being read holds no longer counts once it is let go.
    const auto forget = [&](Connection& connection) {
        if (connection.phase == Connection::Phase::Reading) held_ -= connection.received.size();
        connection.received = {};
    };
    const auto drop = [&](Connection& connection) {
        forget(connection);
        release(connection.socket);
        connections.erase(connection.socket);
    };
    /// Sends what the client takes now, and waits for it to take more.
    const auto sendOn = [&](Connection& connection, std::string reply, SentFile file) {
        const bool listening = connection.phase == Connection::Phase::Reading;
        forget(connection);
        connection.phase = Connection::Phase::Sending;
        connection.reply = std::move(reply);
        connection.file = std::move(file);
        connection.due = Clock::now() + limits_.writeIdle;
        if (!sendTo(connection)) return drop(connection);
        watchFor(listening ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, connection.socket, EPOLLOUT);
        deadlines.emplace(connection.due, connection.socket);
    };
    const auto readOn = [&](Connection& connection) {
        const std::size_t before = connection.received.size();
        bool keep = readFrom(connection);
        held_ += connection.received.size() - before;
        const RequestFraming::State state = connection.framing.follow(connection.received);
        if (keep && state == RequestFraming::State::Refused) {
            return sendOn(connection, refusalReply(connection.framing.status()), {});
        }
        // What has come whole is served, even if this thread itself was late to read it.
        if (keep && state == RequestFraming::State::Partial && (connection.ended || Clock::now() >= connection.due)) {
            keep = false;
        }
        if (!keep) return drop(connection);
        if (state == RequestFraming::State::Whole) {
            // It counts until its worker is done with it.
            const std::size_t whole = connection.received.size();
            if (connection.continued) dropExpect(connection.received, connection.framing.headerLength());
            held_ -= whole - connection.received.size();
            watchFor(EPOLL_CTL_DEL, connection.socket, 0);
            connection.phase = Connection::Phase::Serving;
            const std::string& session = connection.framing.session();
            std::string client = session.empty() ? peerAddress(connection.socket) : session;
            const std::scoped_lock lock(mutex_);
            arrived_[client].push_back(
                {.socket = connection.socket, .received = std::move(connection.received), .number = arrivals_++});
            ready_.notify_one();
            return;
        }
        if (connection.framing.expectsContinue() && !connection.continued) {
            connection.continued = true;
            send(connection.socket, kContinue.data(), kContinue.size(), MSG_NOSIGNAL);
        }
    };

    std::vector<epoll_event> ready(256);
    std::vector<int> admitted;
    std::vector<Arrival> answered;
    for (;;) {
        int timeout = -1;
        if (!deadlines.empty()) timeout = millisecondsUntil(deadlines.top().first);
        const int count = epoll_wait(events, ready.data(), static_cast<int>(ready.size()), timeout);
        for (int i = 0; i < count; ++i) {
            const int socket = ready[i].data.fd;
            if (socket == wakeUp_) {
                std::uint64_t wakes = 0;
                [[maybe_unused]] const auto got = read(wakeUp_, &wakes, sizeof wakes);
                continue;
            }
            const auto found = connections.find(socket);
            if (found == connections.end()) continue;
            Connection& connection = found->second;
            if (connection.phase == Connection::Phase::Reading) {
                readOn(connection);
            } else if (connection.phase == Connection::Phase::Sending && !sendTo(connection)) {
                drop(connection);
            }
        }
        // Past the bound of what requests may hold, the one being read that holds most is told to come back: a
        // crowd of large or slow requests costs them, and never a small one.
        while (held_ > limits_.heldBytes) {
            Connection* largest = nullptr;
            for (auto& [socket, connection] : connections) {
                const bool reading = connection.phase == Connection::Phase::Reading;
                if (reading && (largest == nullptr || connection.received.size() > largest->received.size())) {
                    largest = &connection;
                }
            }
            if (largest == nullptr || largest->received.empty()) break;
            sendOn(*largest, refusalReply(kUnavailable), {});
        }
        {
            const std::scoped_lock lock(mutex_);
            if (stopping_) break;
            admitted.swap(admitted_);
            answered.swap(answered_);
        }
        for (const int socket : admitted) {
            const auto due = Clock::now() + limits_.deadline;
            connections.try_emplace(
                socket, Connection{.socket = socket, .due = due, .framing = RequestFraming(limits_.largestBody)});
            watchFor(EPOLL_CTL_ADD, socket, EPOLLIN);
            deadlines.emplace(due, socket);
        }
        admitted.clear();
        for (Arrival& arrival : answered) {
            Connection& connection = connections.at(arrival.socket);
            if (arrival.reply.empty()) {
                drop(connection);
            } else {
                sendOn(connection, std::move(arrival.reply), std::move(arrival.file));
            }
        }
        answered.clear();
        // A deadline that has moved on since it was noted is noted again at its new time.
        const auto now = Clock::now();
        while (!deadlines.empty() && deadlines.top().first <= now) {
            const int socket = deadlines.top().second;
            deadlines.pop();
            const auto found = connections.find(socket);
            if (found == connections.end() || found->second.phase == Connection::Phase::Serving) continue;
            Connection& connection = found->second;
            if (connection.due > now) {
                deadlines.emplace(connection.due, socket);
            } else if (connection.phase == Connection::Phase::Reading) {
                // The last of what came may hold the request's end; otherwise it is given up.
                readOn(connection);
            } else {
                drop(connection);
            }
        }
    }
    for (const auto& [socket, connection] : connections) {
        if (connection.phase != Connection::Phase::Serving) release(socket);
    }
    close(events);
}

Arrival RequestGate::takeNext() {
    // A handful of clients wait at most times; each is looked at once, and its earliest request taken.
    const auto next = std::ranges::min_element(arrived_, {}, [this](const auto& entry) {
        return std::pair(turns_.standing(entry.first), entry.second.front().number);
    });
    Arrival arrival = std::move(next->second.front());
    arrival.client = next->first;
    next->second.pop_front();
    if (next->second.empty()) arrived_.erase(next);
    return arrival;
}

void RequestGate::work() {
    for (;;) {
        Arrival arrival;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return stopping_ || !arrived_.empty(); });
            if (arrived_.empty()) return;
            arrival = takeNext();
        }
        const auto start = Clock::now();
        serve_(arrival);
        turns_.charge(arrival.client, Clock::now() - start);
        held_ -= arrival.received.size();
        // The watcher closes it, so that a socket's number is never taken again while it still knows of it.
        {
            const std::scoped_lock lock(mutex_);
            if (!stopping_) answered_.push_back(std::exchange(arrival, {}));
        }
        if (arrival.socket >= 0) {
            release(arrival.socket);
        } else {
            wake();
        }
    }
}

} // namespace grelo::server
