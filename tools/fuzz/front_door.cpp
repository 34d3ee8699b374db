// The server's front door, from outside: the raw bytes of requests, on real loopback connections, through the gate,
// the HTTP library and the dispatcher to a world in a temporary folder. Connections are parted by kNextConnection;
// kSessionMark and kDeviceMark stand for a live session and the device of a prepared player, so that the game's own
// requests reach the commands of a player who is logged in; kKeyMark for a fresh Idempotency-Key, so that a command
// is done again rather than answered from memory.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "harness.h"
#include "localserver/door/request_gate.h"
#include "localserver/local_server.h"
#include "localserver/test_control.h"

namespace grelo::fuzz {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kNextConnection = "\r\n#next\r\n";
constexpr std::string_view kSessionMark = "SESSION-------------------------";
constexpr std::string_view kDeviceMark = "DEVICE--------------------------";
constexpr std::string_view kKeyMark = "KEY-----------------------------";
constexpr std::size_t kConnections = 8;
/// The server's own bound of a form.
constexpr std::size_t kLargestBody = 1 << 20;
/// Past this the server is stuck: it answers a whole request, and drops one that has been ended, far sooner.
constexpr auto kStuck = std::chrono::seconds(10);
/// What is read of one connection; past it the rest is left, and the size is judged by the reply's own bound.
constexpr std::size_t kReadAtMost = 64 << 20;
/// 2026-01-05 12:00 UTC, a Monday.
constexpr std::int64_t kTime = 1767614400;

[[noreturn]] void finding(const std::string& what, std::string_view reply = {}) {
    std::fprintf(stderr, "front door: %s\n%.*s\n", what.c_str(),
                 static_cast<int>(std::min<std::size_t>(reply.size(), 2000)), reply.data());
    std::abort();
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return out;
}

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
        text.replace(at, from.size(), to);
    }
}

std::optional<std::uint64_t> number(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

/// One reply's head, as far as the checks need it.
struct Head {
    int status = 0;
    std::optional<std::uint64_t> length;
    bool chunked = false;
    std::string type;
    std::string range;
};

/// What a connection sent back: the bytes, and whether the server cut it off (then the tail may be missing).
struct Exchange {
    std::string reply;
    bool cut = false;
    /// The gate frames the request whole, so that the library is handed all of its head.
    bool whole = false;
};

/// "bytes A-B/T": B below T and A at most B, and the length of the part.
std::uint64_t rangeLength(std::string_view range, std::string_view reply) {
    const auto dash = range.find('-'), slash = range.find('/');
    if (!range.starts_with("bytes ") || dash == std::string_view::npos || slash == std::string_view::npos ||
        dash > slash) {
        finding("a Content-Range that does not read: " + std::string(range), reply);
    }
    const auto first = number(range.substr(6, dash - 6)), last = number(range.substr(dash + 1, slash - dash - 1)),
               total = number(range.substr(slash + 1));
    if (!first || !last || !total || *first > *last || *last >= *total) {
        finding("a Content-Range outside its body: " + std::string(range), reply);
    }
    return *last - *first + 1;
}

/// Each part of a multipart/byteranges body is within the whole, and together they send no more than it.
void checkParts(std::string_view body, std::string_view reply) {
    constexpr std::string_view kRange = "content-range: ";
    const std::string lowered = lower(body);
    std::uint64_t sent = 0, whole = 0;
    for (std::size_t at = 0; (at = lowered.find(kRange, at)) != std::string::npos;) {
        at += kRange.size();
        const std::string_view range = body.substr(at, body.find("\r\n", at) - at);
        sent += rangeLength(range, reply);
        whole = number(range.substr(range.find('/') + 1)).value_or(0);
    }
    if (sent > whole) finding("the parts of a reply send more than its whole", reply);
}

/// The replies on one connection: each an HTTP status line, headers, and as many bytes as it says, no more than
/// `bound`. The head of a HEAD's reply is followed by the next reply or nothing at all.
void check(const Exchange& exchange, std::size_t bound) {
    std::string_view rest = exchange.reply;
    while (!rest.empty()) {
        const std::string_view reply = rest;
        if (rest.size() < 13 || !(rest.starts_with("HTTP/1.1 ") || rest.starts_with("HTTP/1.0 ")) ||
            !number(rest.substr(9, 3)) || rest[12] != ' ') {
            if (exchange.cut && rest.size() < 13) return;
            finding("a reply that is not HTTP", reply);
        }
        const auto end = rest.find("\r\n\r\n");
        if (end == std::string_view::npos) {
            if (exchange.cut) return;
            finding("a reply whose head never ends", reply);
        }
        Head head{.status = static_cast<int>(*number(rest.substr(9, 3)))};
        for (std::size_t at = rest.find("\r\n") + 2; at < end;) {
            const auto next = rest.find("\r\n", at);
            const std::string_view line = rest.substr(at, next - at);
            const auto colon = line.find(':');
            if (colon == std::string_view::npos) finding("a header without a colon", reply);
            const std::string name = lower(line.substr(0, colon));
            std::string_view value = line.substr(colon + 1);
            while (value.starts_with(' ')) value.remove_prefix(1);
            if (name == "content-length") {
                if (head.length) finding("a reply with two Content-Lengths", reply);
                head.length = number(value);
                if (!head.length) finding("a Content-Length that is no number", reply);
            } else if (name == "transfer-encoding") {
                head.chunked = lower(value).find("chunked") != std::string::npos;
            } else if (name == "content-type") {
                head.type = lower(value);
            } else if (name == "content-range") {
                head.range = value;
            }
            at = next + 2;
        }
        rest.remove_prefix(end + 4);
        if (head.chunked) finding("a chunked reply, which the server never sends", reply);
        const bool bodyless = head.status < 200 || head.status == 204 || head.status == 304;
        std::uint64_t length = bodyless ? 0 : head.length.value_or(rest.size());
        if (length > bound) finding("a reply larger than anything the server holds", reply);
        if (length > rest.size()) {
            // A HEAD's reply says the length of what it does not send.
            if (rest.empty() || rest.starts_with("HTTP/1."))
                length = 0;
            else if (exchange.cut)
                return;
            else
                finding("a reply shorter than its Content-Length", reply);
        }
        const std::string_view body = rest.substr(0, length);
        if (!head.range.empty() && !head.range.starts_with("bytes */")) {
            const std::uint64_t part = rangeLength(head.range, reply);
            if (length != 0 && part != length) finding("a Content-Range that disagrees with the length", reply);
        }
        if (head.status == 206 && head.type.starts_with("multipart/byteranges")) checkParts(body, reply);
        if (head.status == 500) finding("a request that the server failed on", reply);
        // The gate bounds and checks each line of a head as the library reads it, so that the library never turns
        // down a head the gate has passed: the two would read its edges apart.
        if (exchange.whole && reply.data() == exchange.reply.data() &&
            (head.status == 400 || head.status == 414 || head.status == 431) &&
            !reply.starts_with(server::refusalReply(head.status))) {
            finding("the library turned down a head that the gate passed", reply);
        }
        rest.remove_prefix(length);
    }
}

int connectTo(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(static_cast<std::uint16_t>(port))};
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 && errno != EINPROGRESS)) {
        finding("no connection to the server");
    }
    return fd;
}

/// Whether a reply is all there by its length; a head's has no body.
bool wholeReply(const std::string& reply, bool ofAHead) {
    const auto head = reply.find("\r\n\r\n");
    const auto length = reply.find("\r\nContent-Length: ");
    if (head == std::string::npos || length == std::string::npos || length > head) return false;
    return ofAHead || reply.size() >= head + 4 + std::strtoull(reply.c_str() + length + 18, nullptr, 10);
}

/// Sends the bytes and reads until the server closes, taking its reply while it still writes. The server answers one
/// request a connection but a player's that asks for it kept, which is read by its length; and it takes a client
/// that ends its sending for gone, so a request that the gate would still wait for the rest of is ended at once
/// rather than left to its deadline, and any other is not.
Exchange exchange(int port, std::string_view request) {
    server::RequestFraming framing(kLargestBody);
    const auto framed = framing.take(request);
    const bool partial = framed == server::RequestFraming::State::Partial;
    const bool mayKeep = framed == server::RequestFraming::State::Whole && framing.asksToKeep();
    const bool ofAHead =
        request.substr(std::min(request.find_first_not_of("\r\n"), request.size())).starts_with("HEAD ");
    const int fd = connectTo(port);
    Exchange result{.whole = framed == server::RequestFraming::State::Whole};
    std::size_t written = 0;
    bool shut = false;
    const auto deadline = std::chrono::steady_clock::now() + kStuck;
    for (;;) {
        if (written == request.size() && !shut) {
            shut = true;
            if (partial) ::shutdown(fd, SHUT_WR);
        }
        pollfd polled{.fd = fd, .events = static_cast<short>(POLLIN | (shut ? 0 : POLLOUT))};
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) finding("the server neither answered nor closed a shut connection", result.reply);
        if (::poll(&polled, 1, static_cast<int>(left.count())) <= 0) continue;
        if ((polled.revents & POLLOUT) && !shut) {
            const auto sent = ::send(fd, request.data() + written, request.size() - written, MSG_NOSIGNAL);
            if (sent > 0) {
                written += static_cast<std::size_t>(sent);
            } else if (sent < 0 && errno != EAGAIN && errno != EINTR) {
                // Closed before taking all of it, as for a body too large: what was read may lack its tail.
                result.cut = shut = true;
            }
        }
        if (polled.revents & (POLLIN | POLLHUP | POLLERR)) {
            char buffer[1 << 16];
            const auto got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got > 0) {
                result.reply.append(buffer, static_cast<std::size_t>(got));
                if (result.reply.size() > kReadAtMost) {
                    result.cut = true;
                    break;
                }
                if (mayKeep && wholeReply(result.reply, ofAHead)) break;
            } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
                if (got < 0) result.cut = true;
                break;
            }
        }
    }
    ::close(fd);
    return result;
}

std::string cookieIn(std::string_view reply) {
    constexpr std::string_view kCookie = "Set-Cookie: session=";
    const auto at = reply.find(kCookie);
    if (at == std::string_view::npos) return {};
    const auto start = at + kCookie.size();
    return std::string(reply.substr(start, reply.find_first_of(";\r", start) - start));
}

class FrontDoor {
public:
    FrontDoor() {
        const char* content = std::getenv("FUZZ_CONTENT");
        if (content == nullptr || !fs::is_directory(content)) {
            finding("FUZZ_CONTENT names no folder of the bake's output (BUILT_GAME/content)");
        }
        std::string folder = (fs::temp_directory_path() / "front-door-XXXXXX").string();
        if (::mkdtemp(folder.data()) == nullptr) finding("no temporary folder");
        folder_ = folder;
        for (const auto& entry : fs::recursive_directory_iterator(content)) {
            if (entry.is_regular_file()) bound_ = std::max<std::size_t>(bound_, entry.file_size());
        }
        // A command's reply or a painted picture may be larger than any file; none is as large as this.
        bound_ = 2 * bound_ + (8 << 20);
        server_ =
            std::make_unique<server::LocalServer>(server::ServerOptions{.contentDir = content,
                                                                        .dataDir = folder_ / "world",
                                                                        .time = kTime,
                                                                        .releasedOn = kTime,
                                                                        .timeZone = "Asia/Taipei",
                                                                        .seed = 92,
                                                                        .requestDeadline = std::chrono::seconds(1),
                                                                        .syncEveryCommit = false});
        device_ = server_->control().preparePlayer("farmer");
        if (device_.size() != kDeviceMark.size()) finding("a device id of another length: change kDeviceMark");
    }
    ~FrontDoor() {
        server_.reset();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    void feed(std::string_view input) {
        std::string text(input);
        if (text.find(kSessionMark) != std::string::npos) {
            // A fresh login for each input that uses it, so that an input plays the same on its own.
            replaceAll(text, kSessionMark, logIn());
        }
        replaceAll(text, kDeviceMark, device_);
        for (std::size_t at = 0; (at = text.find(kKeyMark, at)) != std::string::npos; at += kKeyMark.size()) {
            const std::string key = fmt::format("{:032x}", ++keys_);
            text.replace(at, kKeyMark.size(), key);
        }
        std::string_view rest = text;
        for (std::size_t count = 0; count < kConnections && !rest.empty(); ++count) {
            const auto part = count + 1 == kConnections ? std::string_view::npos : rest.find(kNextConnection);
            const Exchange answer = exchange(server_->port(), rest.substr(0, part));
            if (show_) show(answer.reply);
            check(answer, bound_);
            rest = part == std::string_view::npos ? std::string_view() : rest.substr(part + kNextConnection.size());
        }
        // The bench keeps what was received and done while the clock is set; nobody asks for it here.
        server_->control().takeReceived();
        server_->control().takeWork();
    }

private:
    /// FUZZ_SHOW=1 prints each reply's size and status line, to see what a seed reaches; FUZZ_SHOW=2 its start whole.
    static void show(std::string_view reply) {
        const bool whole = std::string_view(std::getenv("FUZZ_SHOW")) == "2";
        const std::size_t shown = std::min<std::size_t>(whole ? reply.size() : reply.find('\r'), 2000);
        std::fprintf(stderr, "%zu bytes: %.*s\n", reply.size(), static_cast<int>(shown), reply.data());
    }

    std::string logIn() {
        const std::string body = "uuid=" + device_ + "&os=Linux&fcm_reg_id=&api=login&app_ver=137&pf=1";
        const std::string request =
            "POST /vexo/ HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + std::to_string(body.size()) +
            "\r\nContent-Type: application/x-www-form-urlencoded\r\n\r\n" + body;
        const Exchange answer = exchange(server_->port(), request);
        std::string session = cookieIn(answer.reply);
        if (session.size() != kSessionMark.size()) finding("the prepared player cannot log in", answer.reply);
        return session;
    }

    fs::path folder_;
    std::size_t bound_ = 0;
    std::unique_ptr<server::LocalServer> server_;
    std::string device_;
    std::uint64_t keys_ = 0;
    bool show_ = std::getenv("FUZZ_SHOW") != nullptr;
};

} // namespace

void feed(std::string_view input) {
    static FrontDoor door;
    door.feed(input);
}

} // namespace grelo::fuzz
