#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <charconv>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "localserver/local_server.h"
#include "localserver/test_control.h"

namespace grelo::server {

/// A raw connection that sends what it is told and no more.
class Socket {
public:
    /// `window` narrows what the system takes in for the client unread, so that a reply that is not read stays
    /// with the server; `sendRoom` widens what it takes of the client's sending, so that a large request is written
    /// at once, whenever the server reads it.
    explicit Socket(int port, int window = 0, int sendRoom = 0) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        if (window > 0) setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &window, sizeof window);
        if (sendRoom > 0) setsockopt(fd_, SOL_SOCKET, SO_SNDBUF, &sendRoom, sizeof sendRoom);
        sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(static_cast<std::uint16_t>(port))};
        inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
        EXPECT_EQ(connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    ~Socket() { close(fd_); }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    bool send(std::string_view text) const { return ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL) > 0; }
    /// Says that nothing more will come, as some clients do once their request is out.
    void endSending() const { shutdown(fd_, SHUT_WR); }

    /// All that the server sent, if it closed the connection within `wait`.
    std::optional<std::string> readToEnd(std::chrono::milliseconds wait) const {
        const auto due = std::chrono::steady_clock::now() + wait;
        std::string received;
        do {
            pollfd polled{.fd = fd_, .events = POLLIN};
            if (poll(&polled, 1, 10) == 0) continue;
            char data[256];
            const ssize_t got = recv(fd_, data, sizeof data, 0);
            if (got <= 0) return received;
            received.append(data, static_cast<std::size_t>(got));
        } while (std::chrono::steady_clock::now() < due);
        return std::nullopt;
    }
    bool closedWithin(std::chrono::milliseconds wait) const { return readToEnd(wait).has_value(); }
    /// One reply, as far as its length says, on a connection that the server may keep; none unless it came whole
    /// within `wait`.
    std::optional<std::string> readReply(std::chrono::milliseconds wait) const {
        const auto due = std::chrono::steady_clock::now() + wait;
        std::string received;
        while (std::chrono::steady_clock::now() < due) {
            if (const auto head = received.find("\r\n\r\n"); head != std::string::npos) {
                const auto length = received.find("Content-Length: ");
                std::size_t body = 0;
                if (length != std::string::npos && length < head) {
                    std::from_chars(received.data() + length + 16, received.data() + head, body);
                }
                if (received.size() >= head + 4 + body) return received;
            }
            pollfd polled{.fd = fd_, .events = POLLIN};
            if (poll(&polled, 1, 10) == 0) continue;
            char data[4096];
            const ssize_t got = recv(fd_, data, sizeof data, 0);
            if (got <= 0) return std::nullopt;
            received.append(data, static_cast<std::size_t>(got));
        }
        return std::nullopt;
    }
    /// All that the server sent, taken as a game on a slow line takes a download: `piece` bytes at most, then a
    /// pause, until the server closes the connection or `wait` has passed.
    std::string readSlowly(std::size_t piece, std::chrono::milliseconds pause, std::chrono::milliseconds wait) const {
        const auto due = std::chrono::steady_clock::now() + wait;
        std::string received;
        std::vector<char> data(piece);
        while (std::chrono::steady_clock::now() < due) {
            pollfd polled{.fd = fd_, .events = POLLIN};
            if (poll(&polled, 1, 10) == 0) continue;
            const ssize_t got = recv(fd_, data.data(), data.size(), 0);
            if (got <= 0) break;
            received.append(data.data(), static_cast<std::size_t>(got));
            std::this_thread::sleep_for(pause);
        }
        return received;
    }
    /// Whether the server has closed it, or said something, without waiting.
    bool answered() const {
        pollfd polled{.fd = fd_, .events = POLLIN};
        return poll(&polled, 1, 0) != 0;
    }
    /// The server's end of it, a socket of this process whose peer is this one; -1 before the server has taken it.
    int serverEnd() const {
        sockaddr_in own{};
        socklen_t length = sizeof own;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&own), &length);
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
            int fd = -1;
            const std::string name = entry.path().filename().string();
            std::from_chars(name.data(), name.data() + name.size(), fd);
            sockaddr_in peer{};
            length = sizeof peer;
            if (fd != fd_ && getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0 &&
                peer.sin_family == AF_INET && peer.sin_port == own.sin_port &&
                peer.sin_addr.s_addr == own.sin_addr.s_addr) {
                return fd;
            }
        }
        return -1;
    }

private:
    int fd_;
};

/// The server's workers: eight that take any request, and one more that takes only a player's or the game's.
inline constexpr int kWorkers = 8;
inline constexpr int kNamedWorkers = 1;

/// Holds each of the server's workers that `request` may be taken by with it, sent whole on a connection of its own,
/// until the test heals the server, so that what comes next waits in line: a player's request (`named`) holds all of
/// them, one without a name the eight that take any.
inline std::vector<std::unique_ptr<Socket>> holdEveryWorker(LocalServer& server, const std::string& request,
                                                            bool named = false) {
    const int workers = kWorkers + (named ? kNamedWorkers : 0);
    server.control().inject("*", {.kind = Mishap::Kind::Stall, .times = workers});
    std::vector<std::unique_ptr<Socket>> held;
    for (int i = 0; i < workers; ++i) {
        held.push_back(std::make_unique<Socket>(server.port()));
        held.back()->send(request);
    }
    server.control().awaitStalled(workers);
    return held;
}

} // namespace grelo::server
