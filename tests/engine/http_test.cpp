#include <gmock/gmock.h>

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
