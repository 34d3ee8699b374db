#include "localserver/request_gate.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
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
#include <set>
#include <stdexcept>
#include <unordered_map>

namespace grelo::server {
namespace {

using Clock = std::chrono::steady_clock;

/// The header section and each of its lines, as servers that face the open network bound them: no client of the
/// game sends more than a few hundred bytes of either.
constexpr std::size_t kLargestHeaders = 32 * 1024;
constexpr std::size_t kLongestHeaderLine = 8 * 1024;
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

/// Whether the peer has closed the connection, or ended its sending: either way nobody waits for the reply.
bool hungUp(int socket) {
    pollfd polled{.fd = socket, .events = POLLIN | POLLRDHUP};
    if (poll(&polled, 1, 0) <= 0) return false;
    if ((polled.revents & (POLLHUP | POLLERR | POLLRDHUP)) != 0) return true;
    char peeked = 0;
    return recv(socket, &peeked, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

} // namespace

std::string sessionIn(std::string_view cookies) {
    for (std::size_t start = 0; start < cookies.size();) {
        const std::size_t end = std::min(cookies.find(';', start), cookies.size());
        const std::string_view cookie = trimmed(cookies.substr(start, end - start));
        if (cookie.starts_with(kSessionCookie)) return std::string(cookie.substr(kSessionCookie.size()));
        start = end + 1;
    }
    return {};
}

std::string peerAddress(int socket) {
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    if (getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &length) != 0) return {};
    std::array<char, INET6_ADDRSTRLEN> text{};
    const void* address = nullptr;
    if (peer.ss_family == AF_INET) {
        const in_addr& ip = reinterpret_cast<const sockaddr_in&>(peer).sin_addr;
        if ((ntohl(ip.s_addr) >> 24) == IN_LOOPBACKNET) return "127.0.0.1";
        address = &ip;
    }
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

bool RequestFraming::linesFit(std::string_view received) {
    for (std::size_t at = received.find('\n', measured_); at != received.npos; at = received.find('\n', at + 1)) {
        if (at - lineStart_ > kLongestHeaderLine) return false;
        lineStart_ = at + 1;
    }
    measured_ = received.size();
    return received.size() - lineStart_ <= kLongestHeaderLine;
}

RequestFraming::State RequestFraming::readHeaders(std::string_view received) {
    const std::size_t end = received.find(kHeadersEnd, searched_);
    if (!linesFit(received.substr(0, end == received.npos ? received.size() : end + 2))) {
        return refuse(kHeadersTooLarge);
    }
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
    std::string address;
    Phase phase = Phase::Reading;
    /// When it is given up: its request's deadline, and then a while after the client last took some of its reply.
    Clock::time_point due;
    /// Since when it has waited on its client: to send its request whole, or to take more of its reply.
    Clock::time_point waiting;
    RequestFraming framing;
    std::string received;
    bool continued = false;
    /// The client has sent all that it will.
    bool ended = false;
    std::string reply;
    std::size_t sent = 0;
    SentFile file = {};
};

RequestGate::RequestGate(const Limits& limits, Serve serve, Holder holder, Turns& turns)
    : limits_(limits), serve_(std::move(serve)), holder_(std::move(holder)), turns_(turns) {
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
    // The watcher makes room for a newcomer by closing another; only a burst faster than it can do so is turned
    // away here, so that the files kept stay within the bound the server was given.
    if (open_ >= limits_.connections + limits_.connections / 8) {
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
        // What no worker has begun is dropped; its client may ask again of the next server.
        for (auto& [client, arrivals] : arrived_) {
            for (Arrival& arrival : arrivals) answered_.push_back(std::move(arrival));
        }
        arrived_.clear();
    }
    ready_.notify_all();
    wake();
    for (std::thread& worker : workers_) worker.join();
    {
        const std::scoped_lock lock(mutex_);
        workersDone_ = true;
    }
    wake();
    watcher_.join();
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

void RequestGate::placeInLine(Arrival& arrival) const {
    // Only the server's own word places a request: a session it issued and still holds stands as its player,
    // anything else as the address it comes from.
    const std::string holder = holder_(arrival.session);
    arrival.client = holder.empty() ? "address " + arrival.address : holder;
    turns_.enter(arrival.client, "address " + arrival.address);
}

/// The connections that wait on their clients, those that have waited longest first, so that a newcomer past the
/// bounds makes room by closing one of them.
class RequestGate::Waiting {
public:
    using Entry = std::pair<Clock::time_point, int>;

    void add(const std::string& address, const Entry& entry) {
        all_.insert(entry);
        byAddress_[address].insert(entry);
    }
    void remove(const std::string& address, const Entry& entry) {
        all_.erase(entry);
        const auto found = byAddress_.find(address);
        if (found == byAddress_.end()) return;
        found->second.erase(entry);
        if (found->second.empty()) byAddress_.erase(found);
    }
    /// The socket that has waited longest, of all or of one address; -1 when none waits.
    int longest() const { return all_.empty() ? -1 : all_.begin()->second; }
    int longestOf(const std::string& address) const {
        const auto found = byAddress_.find(address);
        return found == byAddress_.end() ? -1 : found->second.begin()->second;
    }

private:
    std::set<Entry> all_;
    std::unordered_map<std::string, std::set<Entry>> byAddress_;
};

void RequestGate::watch() {
    // Each wake costs what has happened, never what is kept: the system tells which connections have something,
    // and the deadlines and the waits are kept in order.
    const int events = epoll_create1(EPOLL_CLOEXEC);
    if (events < 0) throw std::runtime_error("Cannot make the server's list of connections.");
    const auto watchFor = [events](int op, int socket, std::uint32_t wanted) {
        epoll_event event{.events = wanted, .data = {.fd = socket}};
        epoll_ctl(events, op, socket, &event);
    };
    watchFor(EPOLL_CTL_ADD, wakeUp_, EPOLLIN);
    std::unordered_map<int, Connection> connections;
    std::unordered_map<std::string, std::size_t> fromAddress;
    Waiting waiting;
    using Deadline = std::pair<Clock::time_point, int>;
    std::priority_queue<Deadline, std::vector<Deadline>, std::greater<>> deadlines;

    const auto stopWaiting = [&](Connection& connection) {
        if (connection.phase != Connection::Phase::Serving) {
            waiting.remove(connection.address, {connection.waiting, connection.socket});
        }
    };
    /// The client has done something, or the connection has moved on to another phase.
    const auto waitAgain = [&](Connection& connection, Connection::Phase phase) {
        stopWaiting(connection);
        connection.phase = phase;
        connection.waiting = Clock::now();
        if (phase != Connection::Phase::Serving)
            waiting.add(connection.address, {connection.waiting, connection.socket});
    };
    /// What a request being read holds no longer counts once it is let go.
    const auto forget = [&](Connection& connection) {
        if (connection.phase == Connection::Phase::Reading) held_ -= connection.received.size();
        connection.received = {};
    };
    const auto drop = [&](Connection& connection) {
        forget(connection);
        stopWaiting(connection);
        if (--fromAddress[connection.address] == 0) fromAddress.erase(connection.address);
        release(connection.socket);
        connections.erase(connection.socket);
    };
    /// Sends what the client takes now, and waits for it to take more.
    const auto sendOn = [&](Connection& connection, std::string reply, SentFile file) {
        const bool listening = connection.phase == Connection::Phase::Reading;
        forget(connection);
        waitAgain(connection, Connection::Phase::Sending);
        connection.reply = std::move(reply);
        connection.file = std::move(file);
        connection.due = Clock::now() + limits_.writeIdle;
        if (!sendTo(connection)) return drop(connection);
        watchFor(listening ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, connection.socket, EPOLLOUT);
        deadlines.emplace(connection.due, connection.socket);
    };
    const auto sendMore = [&](Connection& connection) {
        const std::size_t before = connection.sent;
        const std::size_t fileBefore = connection.file.left();
        if (!sendTo(connection)) return drop(connection);
        if (connection.sent != before || connection.file.left() != fileBefore) {
            waitAgain(connection, Connection::Phase::Sending);
        }
    };
    /// Closes the connection that has waited longest on its client, of one address or of all, to make room; false
    /// when every one is being served.
    const auto makeRoom = [&](int socket) {
        if (socket < 0) return false;
        Connection& oldest = connections.at(socket);
        if (oldest.phase == Connection::Phase::Reading) {
            const std::string busy = refusalReply(kUnavailable);
            [[maybe_unused]] const auto sent = send(socket, busy.data(), busy.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        }
        drop(oldest);
        return true;
    };
    const auto keptFrom = [&](const std::string& address) {
        const auto found = fromAddress.find(address);
        return found == fromAddress.end() ? 0 : found->second;
    };
    const auto takeIn = [&](int socket) {
        const std::string address = peerAddress(socket);
        while (keptFrom(address) >= limits_.connectionsPerAddress && makeRoom(waiting.longestOf(address))) {
        }
        while (connections.size() >= limits_.connections && makeRoom(waiting.longest())) {
        }
        if (keptFrom(address) >= limits_.connectionsPerAddress || connections.size() >= limits_.connections) {
            const std::string busy = refusalReply(kUnavailable);
            [[maybe_unused]] const auto sent = send(socket, busy.data(), busy.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            return release(socket);
        }
        ++fromAddress[address];
        const auto due = Clock::now() + limits_.deadline;
        Connection& connection = connections
                                     .try_emplace(socket, Connection{.socket = socket,
                                                                     .address = address,
                                                                     .due = due,
                                                                     .framing = RequestFraming(limits_.largestBody)})
                                     .first->second;
        waitAgain(connection, Connection::Phase::Reading);
        watchFor(EPOLL_CTL_ADD, socket, EPOLLIN);
        deadlines.emplace(due, socket);
    };
    const auto readOn = [&](Connection& connection) {
        const std::size_t before = connection.received.size();
        bool keep = readFrom(connection);
        held_ += connection.received.size() - before;
        const RequestFraming::State state = connection.framing.follow(connection.received);
        if (keep && state == RequestFraming::State::Refused) {
            return sendOn(connection, refusalReply(connection.framing.status()), {});
        }
        // A client that has gone, or ended its sending, waits for no reply: what it asked is not carried out.
        if (keep && (connection.ended || (state == RequestFraming::State::Partial && Clock::now() >= connection.due))) {
            keep = false;
        }
        if (!keep) return drop(connection);
        if (state == RequestFraming::State::Whole) {
            // It counts until its worker is done with it.
            const std::size_t whole = connection.received.size();
            if (connection.continued) dropExpect(connection.received, connection.framing.headerLength());
            held_ -= whole - connection.received.size();
            watchFor(EPOLL_CTL_DEL, connection.socket, 0);
            waitAgain(connection, Connection::Phase::Serving);
            Arrival arrival{.socket = connection.socket,
                            .received = std::move(connection.received),
                            .session = connection.framing.session(),
                            .address = connection.address};
            placeInLine(arrival);
            const std::scoped_lock lock(mutex_);
            arrival.number = arrivals_++;
            arrived_[arrival.client].push_back(std::move(arrival));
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
    bool draining = false;
    Clock::time_point drained;
    for (;;) {
        int timeout = -1;
        if (!deadlines.empty()) timeout = millisecondsUntil(deadlines.top().first);
        if (draining) timeout = std::min(timeout < 0 ? 10 : timeout, 10);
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
            } else if (connection.phase == Connection::Phase::Sending) {
                sendMore(connection);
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
        bool workersDone = false;
        {
            const std::scoped_lock lock(mutex_);
            if (stopping_ && !draining) {
                draining = true;
                drained = Clock::now() + limits_.drain;
            }
            workersDone = workersDone_;
            admitted.swap(admitted_);
            answered.swap(answered_);
        }
        for (const int socket : admitted) takeIn(socket);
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
        if (draining) {
            // Stopping takes no more requests, and waits only for the replies of the commands under way.
            std::vector<int> unread;
            for (const auto& [socket, connection] : connections) {
                if (connection.phase == Connection::Phase::Reading) unread.push_back(socket);
            }
            for (const int socket : unread) drop(connections.at(socket));
            const bool serving = std::ranges::any_of(
                connections, [](const auto& entry) { return entry.second.phase == Connection::Phase::Serving; });
            if ((workersDone && !serving && connections.empty()) || Clock::now() >= drained) break;
        }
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
    // What a worker still holds past the drain is closed by the worker.
    for (const auto& [socket, connection] : connections) {
        if (connection.phase != Connection::Phase::Serving) release(socket);
    }
    {
        const std::scoped_lock lock(mutex_);
        watching_ = false;
        answered.swap(answered_);
    }
    for (const Arrival& arrival : answered) release(arrival.socket);
    close(events);
}

Arrival RequestGate::takeNext() {
    // A handful of clients wait at most times; each is looked at once, and its earliest request taken.
    const auto next = std::ranges::min_element(arrived_, {}, [this](const auto& entry) {
        return std::pair(turns_.standing(entry.first), entry.second.front().number);
    });
    Arrival arrival = std::move(next->second.front());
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
            if (stopping_) return;
            arrival = takeNext();
        }
        // A client that has given up is not served: a purchase it no longer waits for is not made.
        if (!hungUp(arrival.socket)) {
            WorldLock::takeWaited();
            const auto start = Clock::now();
            serve_(arrival);
            turns_.charge(arrival.client, "address " + arrival.address, Clock::now() - start - WorldLock::takeWaited());
        }
        held_ -= arrival.received.size();
        // The watcher closes it, so that a socket's number is never taken again while it still knows of it; once a
        // stop's drain is over, the worker does.
        bool handedOver = false;
        {
            const std::scoped_lock lock(mutex_);
            if (watching_) {
                answered_.push_back(std::exchange(arrival, {}));
                handedOver = true;
            }
        }
        if (handedOver) {
            wake();
        } else {
            release(arrival.socket);
        }
    }
}

} // namespace grelo::server
