#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string_view>
#include <thread>

#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kHeaders =
    "POST /vexo/ HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n";

/// A raw connection that sends what it is told and no more.
class Socket {
public:
    explicit Socket(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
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

private:
    int fd_;
};

ServerOptions withDeadline(std::chrono::milliseconds deadline) {
    ServerOptions options = ServerTest::options();
    options.requestDeadline = deadline;
    return options;
}

TEST(SlowClientTest, AClientThatSendsSlowlyOrNotAtAllLosesItsConnection) {
    LocalServer server(withDeadline(200ms));
    struct Case {
        const char* name;
        std::string start;
        /// Sent a byte at a time, one every 20 ms, for far longer than the deadline.
        std::string trickle;
    };
    const std::vector<Case> cases = {
        {"silent", "", ""},
        {"trickling headers", "", std::string(kHeaders) + std::string(2000, 'x')},
        {"trickling a body", std::string(kHeaders) + "Content-Length: 5000\r\n\r\napi=", std::string(5000, 'a')},
    };
    for (const Case& c : cases) {
        const Socket socket(server.port());
        if (!c.start.empty()) socket.send(c.start);
        bool closed = false;
        for (std::size_t i = 0; i < c.trickle.size() && !closed; ++i) {
            closed = !socket.send(c.trickle.substr(i, 1)) || socket.closedWithin(20ms);
        }
        EXPECT_TRUE(closed || socket.closedWithin(10s)) << c.name;
    }
    // And the server still answers.
    EXPECT_EQ(Device(server.port()).post("issue_uuid").status, 200);
}

TEST(SlowClientTest, SlowConnectionsKeepNoOneElseWaiting) {
    // A deadline far off, so that nothing here waits for it.
    LocalServer server(withDeadline(60s));
    std::vector<std::unique_ptr<Socket>> slow;
    for (int i = 0; i < 40; ++i) {
        slow.push_back(std::make_unique<Socket>(server.port()));
        slow.back()->send(i % 2 == 0 ? std::string(kHeaders)
                                     : std::string(kHeaders) + "Content-Length: 99\r\n\r\napi=");
    }
    Device device(server.port());
    device.patience = 4s;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(device.post("issue_uuid").status, 200);
    EXPECT_EQ(device.get("/vexo/nothing-here").status, 404);
    // They were still waiting, so the answers above did not wait for them.
    for (const auto& socket : slow) EXPECT_FALSE(socket->closedWithin(0ms));
}

TEST(SlowClientTest, ClientsThatDoNotTakeTheirRepliesKeepNoOneElseWaitingAndTheRestGetThemWhole) {
    const ServerOptions options = withDeadline(60s);
    // The largest package, which is more than the sockets hold.
    std::filesystem::path largest;
    for (const auto& file : std::filesystem::recursive_directory_iterator(options.contentDir / "packages")) {
        if (file.path().extension() == ".zip" && (largest.empty() || file.file_size() > file_size(largest))) {
            largest = file.path();
        }
    }
    ASSERT_GT(file_size(largest), 4U << 20);
    const std::string path = "/vexo/resource/" + relative(largest, options.contentDir / "packages").string();
    LocalServer server(options);
    std::vector<std::unique_ptr<Socket>> readers;
    for (int i = 0; i < 12; ++i) {
        readers.push_back(std::make_unique<Socket>(server.port()));
        readers.back()->send("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    }
    Device device(server.port());
    device.patience = 4s;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(device.post("issue_uuid").status, 200);

    const std::string reply = readers.front()->readToEnd(30s).value_or("");
    const std::size_t body = reply.find("\r\n\r\n");
    ASSERT_NE(body, reply.npos);
    EXPECT_EQ(reply.size() - body - 4, file_size(largest));
}

TEST(SlowClientTest, AWholeRequestIsReadHoweverItIsCut) {
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
        bool ends = false;
    };
    const std::string body = "api=issue_uuid";
    const std::string headers = std::string(kHeaders) + "Content-Length: " + std::to_string(body.size()) + "\r\n";
    const std::vector<Case> cases = {
        {"in one piece", {headers + "\r\n" + body}},
        {"headers apart from the body", {headers + "\r\n", body}},
        {"cut inside the blank line", {headers + "\r", "\n" + body.substr(0, 3), body.substr(3)}},
        {"asking to continue", {headers + "Expect: 100-continue\r\n\r\n", body}},
        {"ending its sending", {headers + "\r\n", body}, true},
    };
    LocalServer server(withDeadline(10s));
    for (const Case& c : cases) {
        const Socket socket(server.port());
        for (const std::string& piece : c.pieces) {
            ASSERT_TRUE(socket.send(piece)) << c.name;
            std::this_thread::sleep_for(5ms);
        }
        if (c.ends) socket.endSending();
        const std::string reply = socket.readToEnd(10s).value_or("");
        EXPECT_TRUE(reply.find("HTTP/1.1 200") != reply.npos && reply.find("\"uuid\"") != reply.npos)
            << c.name << reply;
        std::size_t continues = 0;
        for (std::size_t at = reply.find(" 100 "); at != reply.npos; at = reply.find(" 100 ", at + 1)) ++continues;
        EXPECT_LE(continues, 1U) << c.name << reply;
    }
}

TEST(SlowClientTest, CraftyFramingIsTurnedDownAtTheGateAndHoldsNoWorker) {
    struct Case {
        const char* name;
        std::string request;
        /// The status, or 0 for one served in full.
        int status;
    };
    const std::string body = "api=issue_uuid";
    const std::string chunk = fmt::format("{:x}\r\n{}\r\n", body.size(), body);
    const std::vector<Case> cases = {
        {"no length", std::string(kHeaders) + "\r\n" + body, 411},
        {"two lengths that disagree", std::string(kHeaders) + "Content-Length: 14\r\nContent-Length: 4\r\n\r\n" + body,
         400},
        {"a length and chunks",
         std::string(kHeaders) + "Content-Length: 14\r\nTransfer-Encoding: chunked\r\n\r\n" + body, 400},
        {"a length that is no number", std::string(kHeaders) + "Content-Length: 14x\r\n\r\n" + body, 400},
        {"a length over the limit", std::string(kHeaders) + "Content-Length: 99999999\r\n\r\n" + body, 413},
        {"a length past any number", std::string(kHeaders) + "Content-Length: 99999999999999999999999\r\n\r\n", 413},
        {"chunks over the limit", std::string(kHeaders) + "Transfer-Encoding: chunked\r\n\r\n5f5e100\r\n", 413},
        {"a chunk size that is no number", std::string(kHeaders) + "Transfer-Encoding: chunked\r\n\r\nzz\r\n", 400},
        {"an unknown coding", std::string(kHeaders) + "Transfer-Encoding: gzip\r\n\r\n" + body, 501},
        {"a chunk whose data only looks like the last chunk",
         std::string(kHeaders) + "Transfer-Encoding: chunked\r\n\r\n20\r\napi=issue_uuid&x=\r\n0\r\n\r\n", 0},
        {"chunks named in capitals", std::string(kHeaders) + "Transfer-Encoding: Chunked\r\n\r\n" + chunk, 0},
    };
    // A deadline far off, so that only the gate's judgement ends a connection in time.
    LocalServer server(withDeadline(60s));
    std::vector<std::unique_ptr<Socket>> crafty;
    for (const Case& c : cases) {
        for (int i = 0; i < 16; ++i) {
            crafty.push_back(std::make_unique<Socket>(server.port()));
            crafty.back()->send(c.request);
        }
    }
    Device device(server.port());
    device.patience = 4s;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(device.post("issue_uuid").status, 200);

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        if (c.status == 0) {
            // Still waiting for the rest of its chunks, on the gate's thread.
            EXPECT_FALSE(crafty[i * 16]->closedWithin(0ms)) << c.name;
            continue;
        }
        const std::string reply = crafty[i * 16]->readToEnd(10s).value_or("");
        EXPECT_TRUE(reply.starts_with(fmt::format("HTTP/1.1 {} ", c.status))) << c.name << ": " << reply;
    }
    // Once they end, the waiting ones are served whole.
    const Socket last(server.port());
    last.send(cases.back().request + "0\r\n\r\n");
    EXPECT_NE(last.readToEnd(10s).value_or("").find("\"uuid\""), std::string::npos);
}

} // namespace
} // namespace grelo::server
