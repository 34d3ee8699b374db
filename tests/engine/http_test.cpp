#include <arpa/inet.h>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <thread>

#include "engine/io/files.h"
#include "engine/io/strings.h"
#include "engine/net/http_client.h"
#include "support/stub_server.h"

namespace grelo {
namespace {

class HttpTest : public testing::Test {
protected:
    HttpTransfer fetch(const HttpCall& call) {
        HttpTransfer transfer = client.send(call);
        while (!transfer.done()) client.wait(std::chrono::milliseconds(50));
        return transfer;
    }

    StubServer server;
    HttpClient client;
};

TEST_F(HttpTest, PostsAFormAndKeepsNoCookie) {
    server.serve("/api", {"ok", 200, {{"Set-Cookie", "sid=1; Path=/"}}});
    const HttpTransfer reply = fetch({.url = server.url("/api"), .form = HttpFields{{"b", "米 &=+"}, {"a", ""}}});
    EXPECT_TRUE(reply.succeeded());
    EXPECT_EQ(reply.body(), "ok");
    EXPECT_EQ(reply.header("SET-COOKIE"), "sid=1; Path=/");
    fetch({.url = server.url("/api")});
    EXPECT_EQ(server.requests().at(0).body, "b=%E7%B1%B3%20%26%3D%2B&a=");
    EXPECT_EQ(server.requests().at(1).cookie, "");
}

TEST_F(HttpTest, FailuresSayWhatKindTheyAreAndGiveTheDetail) {
    server.serve("/long", {std::string(100, 'x')});
    server.serve("/local", {"", 302, {{"Location", "file:///etc/passwd"}}});
    server.serve("/loop", {"", 302, {{"Location", "/loop"}}});
    const std::pair<HttpCall, HttpFailure> cases[] = {
        {{.url = server.url("/missing")}, HttpFailure::Status},
        {{.url = server.url("/long"), .maxBytes = 99}, HttpFailure::BadReply},
        {{.url = server.url("/long"), .headers = {{"Cookie", "a\r\nX: b"}}}, HttpFailure::BadCall},
        {{.url = server.url("/local")}, HttpFailure::BadReply},
        {{.url = server.url("/loop")}, HttpFailure::BadReply},
        {{.url = "file:///etc/passwd"}, HttpFailure::BadCall},
        {{.url = "http://127.0.0.1:1/"}, HttpFailure::Refused},
    };
    for (const auto& [call, kind] : cases) {
        const HttpTransfer transfer = fetch(call);
        EXPECT_EQ(transfer.failure(), kind) << call.url;
        EXPECT_NE(transfer.error(), "") << call.url;
    }
    EXPECT_EQ(fetch({.url = server.url("/long")}).failure(), HttpFailure::None);
}

TEST_F(HttpTest, TheCookieFollowsARedirectOnlyWithinItsServer) {
    StubServer other;
    server.serve("/first", {"", 302, {{"Location", "/second"}}});
    server.serve("/second", {"", 302, {{"Location", other.url("/third")}}});
    EXPECT_EQ(fetch({.url = server.url("/first"), .headers = {{"Cookie", "sid=1"}}}).url(), other.url("/third"));
    EXPECT_EQ(server.requests().at(1).cookie, "sid=1");
    EXPECT_EQ(other.requests().at(0).cookie, "");
}

TEST_F(HttpTest, AbandonedTransfersLeaveTheWire) {
    HttpTransfer aborted = client.get(server.url("/"));
    std::optional<HttpTransfer> dropped = client.get(server.url("/"));
    EXPECT_EQ(client.inFlight(), 2);
    aborted.abort();
    dropped.reset();
    EXPECT_EQ(client.inFlight(), 0);
    EXPECT_TRUE(aborted.done() && !aborted.succeeded());
    EXPECT_EQ(aborted.failure(), HttpFailure::Aborted);
}

TEST_F(HttpTest, HttpsNeedsATrustedCertificateForThatHostAndNeverFallsBack) {
    const TemporaryFolder folder;
    StubServer secure(folder.path() / "certificate.pem");
    secure.serve("/", {"secret"});
    secure.serve("/down", {"", 302, {{"Location", server.url("/")}}});
    EXPECT_EQ(fetch({.url = secure.url("/")}).failure(), HttpFailure::Tls);

    client.trustAuthority(folder.path() / "certificate.pem");
    EXPECT_FALSE(fetch({.url = replaceAll(secure.url("/"), "127.0.0.1", "localhost")}).succeeded());
    EXPECT_TRUE(secure.requests().empty());
    EXPECT_EQ(fetch({.url = secure.url("/")}).body(), "secret");
    EXPECT_FALSE(fetch({.url = secure.url("/down")}).succeeded());
    EXPECT_TRUE(server.requests().empty());
}

/// A server on loopback that keeps a connection after its first reply, and breaks it off under the next request
/// unanswered, as one does that dies or closes it for room; it counts what it was sent.
class BreakingServer {
public:
    BreakingServer() : listener_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 8);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        serving_ = std::jthread([this](const std::stop_token& stop) { serve(stop); });
    }
    ~BreakingServer() {
        serving_.request_stop();
        serving_.join();
        close(listener_);
    }

    std::string url() const { return fmt::format("http://127.0.0.1:{}/api", port_); }
    std::atomic<int> requests = 0;

private:
    void serve(const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            pollfd polled{.fd = listener_, .events = POLLIN};
            if (poll(&polled, 1, 20) <= 0) continue;
            const int connection = accept(listener_, nullptr, nullptr);
            std::string received;
            for (int answered = 0; !stop.stop_requested();) {
                const auto head = received.find("\r\n\r\n");
                const auto length = received.find("Content-Length: ");
                std::size_t body = 0;
                if (head != std::string::npos && length != std::string::npos && length < head) {
                    body = std::stoul(received.substr(length + 16));
                }
                if (head != std::string::npos && received.size() >= head + 4 + body) {
                    received.erase(0, head + 4 + body);
                    ++requests;
                    if (answered++ > 0) break;
                    constexpr std::string_view kReply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
                    ::send(connection, kReply.data(), kReply.size(), MSG_NOSIGNAL);
                    continue;
                }
                pollfd readable{.fd = connection, .events = POLLIN};
                if (poll(&readable, 1, 20) <= 0) continue;
                std::array<char, 4096> piece{};
                const ssize_t got = recv(connection, piece.data(), piece.size(), 0);
                if (got <= 0) break;
                received.append(piece.data(), static_cast<std::size_t>(got));
            }
            close(connection);
        }
    }

    int listener_;
    int port_ = 0;
    std::jthread serving_;
};

// A command on a kept connection that dies before its reply fails as broken off, and is never sent again: the
// server may have carried it out.
TEST(HttpKeptConnectionTest, AFormGoesOnTheConnectionKeptAndIsNeverSentTwice) {
    BreakingServer server;
    HttpClient client;
    const auto post = [&] {
        HttpTransfer transfer = client.send({.url = server.url(), .form = HttpFields{{"api", "a"}}});
        while (!transfer.done()) client.wait(std::chrono::milliseconds(50));
        return transfer;
    };
    EXPECT_TRUE(post().succeeded());
    // Only a kept connection breaks, under its second request.
    const HttpTransfer broken = post();
    EXPECT_EQ(broken.failure(), HttpFailure::BrokenOff) << broken.error();
    EXPECT_EQ(server.requests, 2) << "the one broken off was sent again";
    EXPECT_TRUE(post().succeeded());
    EXPECT_EQ(server.requests, 3);
}

TEST(Url, KnowsLoopbackFromItsLookAlikes) {
    for (const char* address : {"http://127.0.0.1:80/", "https://LOCALHOST", "http://[::1]:5/", "http://127.9.9.9"}) {
        EXPECT_TRUE(Url::parse(address).value().isLoopback()) << address;
    }
    for (const char* address : {"http://127.0.0.1.example.com/", "http://localhost@example.com/", "http://128.0.0.1"}) {
        EXPECT_FALSE(Url::parse(address).value().isLoopback()) << address;
    }
}

TEST(Url, ResolvesOnlyToTheWeb) {
    const char* page = "https://example.com/a/b.html?x=1";
    EXPECT_EQ(resolveUrl(page, "../c.png"), "https://example.com/c.png");
    EXPECT_EQ(resolveUrl(page, "?api=help"), "https://example.com/a/b.html?api=help");
    for (const char* reference : {"file:///etc/passwd", "javascript:alert(1)", "mailto:a@b.c", "ftp://example.com/"}) {
        EXPECT_EQ(resolveUrl(page, reference), std::nullopt) << reference;
    }
    EXPECT_EQ(resolveUrl("", "/etc/passwd"), std::nullopt);
}

} // namespace
} // namespace grelo
