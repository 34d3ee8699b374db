#include <fmt/format.h>

#include <atomic>
#include <deque>
#include <memory>
#include <set>
#include <thread>

#include "localserver/door/admission.h"
#include "localserver/door/request_gate.h"
#include "localserver/front_door_shapes.h"
#include "localserver/raw_socket.h"
#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

using namespace std::chrono_literals;

/// A request as it goes out whole, with `extra` header lines (each ending in CRLF) before the blank line.
struct Route {
    const char* name;
    std::string method;
    std::string target;
    std::string body;
};

std::string requestOf(const Route& route, const std::string& cookie, const std::string& extra) {
    std::string request = fmt::format("{} {} HTTP/1.1\r\nHost: 127.0.0.1\r\n", route.method, route.target);
    if (!cookie.empty()) request += "Cookie: " + cookie + "\r\n";
    if (!route.body.empty()) {
        request +=
            fmt::format("Content-Type: application/x-www-form-urlencoded\r\nContent-Length: {}\r\n", route.body.size());
    }
    return request + extra + "\r\n" + route.body;
}

class FrontDoorTest : public ServerTest {
protected:
    std::string exchange(const Route& route, const std::string& extra = {}) {
        const Socket socket(server.port());
        socket.send(requestOf(route, device.cookie(), extra));
        return socket.readToEnd(30s).value_or("");
    }
};

TEST_F(FrontDoorTest, EveryRouteIgnoresRangesAndSendsItsBodyWholeAndNothingElse) {
    play("married");
    const int me = status().at("user_id");
    const std::string package = [] {
        for (const auto& file : std::filesystem::recursive_directory_iterator(options().contentDir / "packages")) {
            if (file.path().extension() == ".zip") {
                return "/vexo/resource/" + relative(file.path(), options().contentDir / "packages").string();
            }
        }
        return std::string();
    }();
    const std::string portrait = fmt::format("/vexo/avatar/s/{}.png", me);
    const std::vector<Route> routes = {
        {"a command", "POST", "/vexo/", "api=data.get_version"},
        {"a page", "GET", "/vexo/?api=quest.view&qid=1", ""},
        {"a picture", "GET", "/vexo/image/ranking/harvest_fair.png", ""},
        {"a package", "GET", package, ""},
        {"a portrait", "GET", portrait, ""},
        {"a head of a picture", "HEAD", "/vexo/image/ranking/harvest_fair.png", ""},
        {"a head of a portrait", "HEAD", portrait, ""},
    };
    std::string repeated;
    for (int i = 0; i < 884; ++i) repeated += "0-104087,";
    const std::vector<std::string> ranges = {
        "Range: bytes=0-0\r\n",
        "Range: bytes=0-4000\r\n",
        "Range: bytes=2000-3000\r\n",
        "Range: bytes=500000-\r\n",
        "Range: bytes=0-1000000\r\n",
        "Range: bytes=0-9000000\r\n",
        "Range: bytes=1152-1000000\r\n",
        "Range: bytes=-5\r\n",
        "Range: bytes=0-1,0-200000\r\n",
        "Range: bytes=0-4,2-8,1-1\r\n",
        "Range: bytes=" + repeated + "\r\n",
        "Range: bytes=5-2\r\n",
        "Range: bytes=-0\r\n",
        "Range: bytes=0-99999999999999999999999\r\n",
        "Range: items=0-5\r\n",
        "Range: bytes=0-5\r\nIf-Range: \"x\"\r\n",
        "Range: bytes=0-5\r\nRange: bytes=6-9\r\n",
        "range: BYTES=0-5\r\n",
        "Range:bytes=0-5\r\n",
        // A bare line feed ends a line for the library as well.
        "X-Note: a\nRange: bytes=0-5\r\n",
    };

    // Another player plays meanwhile, and is answered right every time.
    Device other(server.port());
    other.uuid = server.control().preparePlayer("farmer");
    other.login();
    const int theirs = other.send("user.return").at("user_param").at("user_id");
    std::atomic<int> answered = 0;
    std::atomic<int> wrong = 0;
    std::jthread player([&](const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            const Json reply = other.send("user.return");
            (reply.value("res_code", -1) == 0 && reply.at("user_param").at("user_id") == theirs ? answered : wrong)++;
        }
    });

    for (const Route& route : routes) {
        // Asked twice without a range: a reply that is not the same each time is no yardstick.
        const std::string plain = exchange(route);
        ASSERT_EQ(exchange(route), plain) << route.name;
        ASSERT_TRUE(plain.starts_with("HTTP/1.1 200 OK\r\n")) << route.name << ": " << plain.substr(0, 200);
        EXPECT_EQ(plain.find("Content-Range"), plain.npos) << route.name;
        // Ranges are offered nowhere, as none are served.
        EXPECT_EQ(plain.find("Accept-Ranges: bytes"), plain.npos) << route.name;
        for (const std::string& range : ranges) {
            const std::string got = exchange(route, range);
            // Compared whole and byte for byte: the same status, headers and body, and not a byte more.
            EXPECT_TRUE(got == plain) << route.name << " with " << range.substr(0, 60) << ": " << got.size()
                                      << " bytes against " << plain.size() << "\n"
                                      << got.substr(0, got.find("\r\n\r\n"));
        }
    }
    player.request_stop();
    player.join();
    EXPECT_GT(answered, 0);
    EXPECT_EQ(wrong, 0);
}

TEST_F(FrontDoorTest, WhatTheLibraryWouldDoUnaskedIsAnsweredAsAPlainRequestOrTurnedDown) {
    const Route command{"a command", "POST", "/vexo/", "api=data.get_version"};
    const std::string plain = exchange(command);
    ASSERT_TRUE(plain.starts_with("HTTP/1.1 200 OK\r\n")) << plain.substr(0, 200);
    const std::string head = "POST /vexo/ HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    const std::string form = "Content-Type: application/x-www-form-urlencoded\r\n";
    const std::string body = "api=data.get_version";
    const std::string sized = fmt::format("Content-Length: {}\r\n", body.size());
    const std::string multipart =
        "--b\r\nContent-Disposition: form-data; name=\"api\"\r\n\r\ndata.get_version\r\n--b--\r\n";
    struct Case {
        const char* name;
        std::string sent;
        /// The whole reply, or empty for that of the plain command.
        std::string reply;
    };
    const auto refused = [](std::string_view status) {
        return fmt::format("HTTP/1.1 {}\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", status);
    };
    const std::vector<Case> cases = {
        {"a compressed reply asked for", head + form + sized + "Accept-Encoding: gzip, deflate, br\r\n\r\n" + body, ""},
        {"an interim reply asked for, with the body", head + form + sized + "Expect: 100-continue\r\n\r\n" + body, ""},
        {"chunks", head + form + "Transfer-Encoding: chunked\r\n\r\n14\r\n" + body + "\r\n0\r\n\r\n", ""},
        {"a second request behind the first", head + form + sized + "\r\n" + body + head + form + sized + "\r\n" + body,
         ""},
        {"a kept connection asked for", head + form + sized + "Connection: keep-alive\r\n\r\n" + body, ""},
        // The gate joins the chunks, so that the library reads neither them nor the trailers it would turn down.
        {"chunks with trailers",
         head + form +
             "Transfer-Encoding: chunked\r\n\r\n4;x=y\r\napi=\r\n10\r\ndata.get_version\r\n0\r\nX-Sum: 1\r\n"
             "Content-Length: 5\r\n\r\n",
         ""},
        {"a compressed body", head + form + sized + "Content-Encoding: gzip\r\n\r\n" + body,
         refused("415 Unsupported Media Type")},
        {"a multipart body",
         head +
             fmt::format("Content-Type: multipart/form-data; boundary=b\r\nContent-Length: {}\r\n\r\n",
                         multipart.size()) +
             multipart,
         refused("415 Unsupported Media Type")},
    };
    for (const Case& c : cases) {
        const Socket socket(server.port());
        socket.send(c.sent);
        const std::string got = socket.readToEnd(30s).value_or("");
        EXPECT_EQ(got, c.reply.empty() ? plain : c.reply) << c.name;
    }
    for (const char* method : {"PUT", "DELETE", "PATCH", "OPTIONS", "TRACE", "CONNECT", "PRI", "BREW"}) {
        const Socket socket(server.port());
        socket.send(fmt::format("{} /vexo/ HTTP/1.1\r\nHost: 127.0.0.1\r\n{}{}\r\n{}", method, form, sized, body));
        EXPECT_EQ(socket.readToEnd(30s).value_or(""), refused("501 Not Implemented")) << method;
    }
}

TEST_F(FrontDoorTest, AHeadThatParsersMayReadApartIsTurnedDown) {
    const Route command{"a command", "POST", "/vexo/", "api=data.get_version"};
    const std::string plain = exchange(command);
    ASSERT_TRUE(plain.starts_with("HTTP/1.1 200 OK\r\n")) << plain.substr(0, 200);
    const std::string form = "Content-Type: application/x-www-form-urlencoded\r\n";
    const std::string body = "api=data.get_version";
    const std::string length = std::to_string(body.size());
    const auto sent = [&](const std::string& headers) {
        return "POST /vexo/ HTTP/1.1\r\nHost: 127.0.0.1\r\n" + form + headers + "\r\n" + body;
    };
    const auto requestLine = [&](const std::string& line) {
        return line + "\r\nHost: 127.0.0.1\r\n" + form + "Content-Length: " + length + "\r\n\r\n" + body;
    };
    const std::string refused = "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    struct Case {
        const char* name;
        std::string sent;
        /// Whether it is answered as the plain command; otherwise it is refused.
        bool plain;
    };
    const std::vector<Case> cases = {
        {"a blank before the colon", sent("Content-Length : " + length + "\r\n"), false},
        {"a tab before the colon", sent("Transfer-Encoding\t: chunked\r\nContent-Length: " + length + "\r\n"), false},
        {"a line folded onto the one before", sent("Content-Length: " + length + "\r\nX-Note: a\r\n b\r\n"), false},
        {"a folded line that names a header", sent("Content-Length: " + length + "\r\n Range: bytes=0-5\r\n"), false},
        {"a line without a colon", sent("Content-Length: " + length + "\r\nnothing\r\n"), false},
        {"a name left out", sent("Content-Length: " + length + "\r\n: x\r\n"), false},
        {"a blank inside the name", sent("Content-Length: " + length + "\r\nX Note: a\r\n"), false},
        {"a high byte in the name", sent("Content-Length: " + length + "\r\nX-N\xc3\xa9: a\r\n"), false},
        {"a NUL in a value", sent("Content-Length: " + length + "\r\nCookie: a" + std::string(1, '\0') + "b\r\n"),
         false},
        {"a lone carriage return in a value", sent("Content-Length: " + length + "\r\nX-Note: a\rRange: b\r\n"), false},
        // The library would end the headers at this empty line, and read the rest as the body.
        {"an empty line cut by a bare line feed", sent("X-Note: a\n\r\nContent-Length: " + length + "\r\n"), false},
        {"a control character in the target", requestLine("POST /vexo/\x01 HTTP/1.1"), false},
        // The library turned these down once the gate had passed them.
        {"a request line without a version", requestLine("POST /vexo/"), false},
        {"a version the library does not read", requestLine("POST /vexo/ HTTP/1.2"), false},
        {"a second blank in the request line", requestLine("POST /vexo/ x HTTP/1.1"), false},
        {"a second query in the target", requestLine("POST /vexo/?a=b?c HTTP/1.1"), false},
        // What HTTP allows is read as before.
        {"no blank after the colon", sent("Content-Length:" + length + "\r\n"), true},
        {"blanks around the value", sent("Content-Length: \t" + length + " \t\r\n"), true},
        {"high bytes in a value", sent("Content-Length: " + length + "\r\nX-Note: \xe8\xbe\xb2\xe5\xa0\xb4\r\n"), true},
        {"a tab inside a value", sent("Content-Length: " + length + "\r\nX-Note: a\tb\r\n"), true},
        {"a query in the target", requestLine("POST /vexo/?a=b HTTP/1.1"), true},
        {"the version before", requestLine("POST /vexo/ HTTP/1.0"), true},
    };
    for (const Case& c : cases) {
        const Socket socket(server.port());
        socket.send(c.sent);
        EXPECT_EQ(socket.readToEnd(30s).value_or(""), c.plain ? plain : refused) << c.name;
    }
    // Each line's end, CRLF or a bare line feed, is read alike here and by the library: a head is served as the plain
    // command or turned down by the gate, never passed on to be turned down there. The library reads a request line
    // only to its carriage return.
    for (int ends = 0; ends < 8; ++ends) {
        const auto end = [ends](int line) { return (ends >> line & 1) != 0 ? "\n" : "\r\n"; };
        const std::string head = std::string("POST /vexo/ HTTP/1.1") + end(0) + "Host: 127.0.0.1" + end(1) + form +
                                 "Content-Length: " + length + "\r\n" + end(2) + body;
        const Socket socket(server.port());
        socket.send(head);
        const std::string reply = socket.readToEnd(30s).value_or("");
        EXPECT_TRUE(reply == plain || reply == refused) << ends << ": " << reply.substr(0, 200);
        if ((ends & 1) != 0) EXPECT_EQ(reply, refused) << ends;
    }
}

TEST_F(FrontDoorTest, ABrowserIsAnsweredOnlyForAPageThePlayerOpensAndTheFilesThatPageLoads) {
    // Any page that a browser shows may send requests to the loopback; none can make the browser say that the player
    // opened the address (site none), nor that the server's own page asks (same-origin, with the loopback's Host).
    play("farmer");
    const int me = status().at("user_id");
    const std::vector<Route> routes = {
        // As the game opens them, the support page with the player's code, name and version escaped as one.
        {"the support page", "GET", "/vexo/html/support.html?pid%3d1%26pname%3d%e8%be%b2%26gamever%3d137", ""},
        {"the store page", "GET", "/vexo/html/store.html", ""},
        {"a head of a page", "HEAD", "/vexo/html/userAgreement.html", ""},
        {"a picture", "GET", "/vexo/image/ranking/harvest_fair.png", ""},
        {"a command", "POST", "/vexo/", "api=issue_uuid"},
        {"a member page", "GET", "/vexo/?api=quest.view&qid=1", ""},
        {"a portrait", "GET", fmt::format("/vexo/avatar/s/{}.png", me), ""},
        {"a painted figure", "GET", "/vexo/image/gacha/outfit_1.png", ""},
    };
    for (const Route& route : routes) {
        ASSERT_TRUE(exchange(route).starts_with("HTTP/1.1 200 OK\r\n")) << route.name;
    }
    const std::string opened = "Sec-Fetch-Site: none\r\nSec-Fetch-Mode: navigate\r\nSec-Fetch-Dest: document\r\n";
    const std::string user = "Sec-Fetch-User: ?1\r\nUpgrade-Insecure-Requests: 1\r\n";
    const std::string sameOrigin = "Sec-Fetch-Site: same-origin\r\n";
    const std::string rebound = fmt::format("Host: rebind.example:{}", server.port());
    const std::set<std::string> page = {"the support page", "the store page", "a head of a page"};
    std::set<std::string> files = page;
    files.insert("a picture");
    struct Case {
        const char* name;
        std::string headers;
        /// The routes answered; every other is turned down.
        std::set<std::string> answered;
        /// Put in place of the loopback's Host, if not empty.
        std::string host;
    };
    const std::vector<Case> cases = {
        {"the player opens it", opened + user, page, ""},
        {"another program opens it", opened, page, ""},
        {"the page's picture", sameOrigin + "Sec-Fetch-Mode: no-cors\r\nSec-Fetch-Dest: image\r\n", files, ""},
        {"the page's style", sameOrigin + "Sec-Fetch-Mode: no-cors\r\nSec-Fetch-Dest: style\r\n", files, ""},
        {"a link on the page", sameOrigin + "Sec-Fetch-Mode: navigate\r\nSec-Fetch-Dest: document\r\n" + user, files,
         ""},
        {"a page on a rebinding name opened", opened + user, {}, rebound},
        {"a page on a rebinding name loads",
         sameOrigin + "Sec-Fetch-Mode: no-cors\r\nSec-Fetch-Dest: image\r\n",
         {},
         rebound},
        {"a site's picture",
         "Sec-Fetch-Site: cross-site\r\nSec-Fetch-Mode: no-cors\r\nSec-Fetch-Dest: image\r\n",
         {},
         ""},
        {"a site's link",
         "Sec-Fetch-Site: cross-site\r\nSec-Fetch-Mode: navigate\r\nSec-Fetch-Dest: document\r\n" + user,
         {},
         ""},
        // Another server on the loopback, on another port.
        {"a same site's link",
         "Sec-Fetch-Site: same-site\r\nSec-Fetch-Mode: navigate\r\nSec-Fetch-Dest: document\r\n",
         {},
         ""},
        {"a same site's picture",
         "Sec-Fetch-Site: same-site\r\nSec-Fetch-Mode: no-cors\r\nSec-Fetch-Dest: image\r\n",
         {},
         ""},
        {"no site said", "Sec-Fetch-Mode: navigate\r\nSec-Fetch-Dest: document\r\n", {}, ""},
        {"a frame", "Sec-Fetch-Dest: iframe\r\n", {}, ""},
        {"opened, not navigating",
         "Sec-Fetch-Site: none\r\nSec-Fetch-Mode: no-cors\r\nSec-Fetch-Dest: document\r\n",
         {},
         ""},
        {"opened into a frame",
         "Sec-Fetch-Site: none\r\nSec-Fetch-Mode: navigate\r\nSec-Fetch-Dest: iframe\r\n",
         {},
         ""},
        {"opened with an origin", opened + "Origin: null\r\n", {}, ""},
        {"the page's fetch with an origin", sameOrigin + "Origin: http://127.0.0.1:8470\r\n", {}, ""},
        {"a site's form", "Origin: http://farm.example\r\n", {}, ""},
        {"a lower-case origin", "origin: http://127.0.0.1:8470\r\n", {}, ""},
        {"the site said twice", "Sec-Fetch-Site: cross-site\r\n" + opened, {}, ""},
        {"the same site said twice", opened + "Sec-Fetch-Site: none\r\n", {}, ""},
        {"the site's values joined",
         "Sec-Fetch-Site: none, cross-site\r\nSec-Fetch-Mode: navigate\r\n"
         "Sec-Fetch-Dest: document\r\n",
         {},
         ""},
    };
    for (const Case& c : cases) {
        for (const Route& route : routes) {
            std::string request = requestOf(route, device.cookie(), c.headers);
            if (!c.host.empty()) request.replace(request.find("Host: 127.0.0.1"), 15, c.host);
            const Socket socket(server.port());
            socket.send(request);
            const std::string reply = socket.readToEnd(30s).value_or("");
            if (c.answered.contains(route.name)) {
                EXPECT_TRUE(reply.starts_with("HTTP/1.1 200 OK\r\n"))
                    << route.name << " when " << c.name << ": " << reply.substr(0, 200);
            } else {
                EXPECT_EQ(reply, refusalReply(403)) << route.name << " when " << c.name;
            }
        }
    }
    // A path that some reader could take for another file's is no page.
    for (const std::string path : {"/vexo/html/../avatar/s/{}.png", "/vexo/html/%2e%2e/avatar/s/{}.png",
                                   "/vexo/html//../avatar/s/{}.png", "/vexo/image/./gacha/outfit_1.png"}) {
        const Route odd{"an odd path", "GET", fmt::format(fmt::runtime(path), me), ""};
        EXPECT_EQ(exchange(odd, opened), refusalReply(403)) << path;
        EXPECT_EQ(exchange(odd, sameOrigin), refusalReply(403)) << path;
    }
}

TEST_F(FrontDoorTest, ARequestThatNamesAnythingButTheLoopbackIsTurnedDown) {
    // A page from a name of its own that resolves to 127.0.0.1 is the server's own origin to the browser, whose GETs
    // then carry neither Origin nor Sec-Fetch-: only the Host it sends tells it from the game's clients.
    play("farmer");
    const int me = status().at("user_id");
    const std::vector<Route> routes = {
        {"a command", "POST", "/vexo/", "api=data.get_version"},
        {"a portrait", "GET", fmt::format("/vexo/avatar/s/{}.png", me), ""},
        {"a page", "GET", "/vexo/?api=quest.view&qid=1", ""},
        {"a picture", "GET", "/vexo/image/ranking/harvest_fair.png", ""},
    };
    const int port = server.port();
    struct Case {
        std::string head;
        int status;
    };
    const std::vector<Case> cases = {
        {"HTTP/1.1\r\nHost: 127.0.0.1", 200},
        {fmt::format("HTTP/1.1\r\nHost: 127.0.0.1:{}", port), 200},
        {fmt::format("HTTP/1.1\r\nHost: localhost:{}", port), 200},
        {"HTTP/1.1\r\nhost:  LocalHost ", 200},
        {fmt::format("HTTP/1.1\r\nHost: [::1]:{}", port), 200},
        {"HTTP/1.0", 200},
        {fmt::format("HTTP/1.1\r\nHost: rebind.example:{}", port), 403},
        {fmt::format("HTTP/1.1\r\nHost: 127.0.0.1.rebind.example:{}", port), 403},
        {"HTTP/1.1\r\nHost: localhost.", 403},
        {"HTTP/1.1\r\nHost: 127.0.0.1:80@rebind.example", 403},
        {"HTTP/1.1\r\nHost: 127.0.0.1:", 403},
        {"HTTP/1.1\r\nHost:", 403},
        {"HTTP/1.0\r\nHost: rebind.example", 403},
        {"HTTP/1.1", 400},
        {"HTTP/1.1\r\nHost: 127.0.0.1\r\nHost: rebind.example", 400},
    };
    for (const Route& route : routes) {
        for (const Case& c : cases) {
            std::string request = requestOf(route, device.cookie(), "");
            const std::string_view own = "HTTP/1.1\r\nHost: 127.0.0.1";
            request.replace(request.find(own), own.size(), c.head);
            const Socket socket(server.port());
            socket.send(request);
            const std::string reply = socket.readToEnd(30s).value_or("");
            if (c.status == 200) {
                EXPECT_TRUE(reply.starts_with("HTTP/1.1 200 OK\r\n"))
                    << route.name << " with " << c.head << ": " << reply;
            } else {
                EXPECT_EQ(reply, refusalReply(c.status)) << route.name << " with " << c.head;
            }
        }
    }
}

TEST(FrontDoorMemoryTest, RepliesThatAreNotTakenHoldNoMoreThanTheirBoundAndTheOneThatWaitedLongestGoes) {
    constexpr std::size_t kBound = 1 << 20;
    ServerOptions options = ServerTest::options();
    options.replyMemory = kBound;
    LocalServer server(options);
    Device player(server.port());
    player.uuid = server.control().preparePlayer("farmer");
    player.login();
    const int id = player.send("user.return").at("user_param").at("user_id");
    const std::string path = fmt::format("/vexo/avatar/l/{}.png", id);
    const std::size_t size = player.get(path).body.size();
    ASSERT_GT(size, 64U << 10);

    // Clients of one address that ask for a figure and do not read it. The server's end of each takes little, as
    // a socket's buffers stand for nothing past a few megabytes, so that the replies stay with the gate.
    constexpr int kClients = 40;
    std::vector<std::unique_ptr<Socket>> unread;
    std::size_t most = 0;
    for (int i = 0; i < kClients; ++i) {
        unread.push_back(std::make_unique<Socket>(server.port(), 4096));
        int end = -1;
        for (int tries = 0; tries < 10'000 && end < 0; ++tries) {
            end = unread.back()->serverEnd();
            if (end < 0) std::this_thread::sleep_for(1ms);
        }
        ASSERT_GE(end, 0) << i;
        const int little = 4096;
        setsockopt(end, SOL_SOCKET, SO_SNDBUF, &little, sizeof little);
        unread.back()->send("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        for (int tries = 0; tries < 30'000 && !unread.back()->answered(); ++tries) std::this_thread::sleep_for(1ms);
        ASSERT_TRUE(unread.back()->answered()) << i;
        // The reply just come may not have made room yet.
        const std::size_t held = server.repliesHeld();
        EXPECT_LE(held, kBound + size) << i;
        most = std::max(most, held);
    }
    // They did hold it, without the bound each its figure.
    EXPECT_GT(most, kBound - size);
    const Json reply = player.send("user.return");
    EXPECT_EQ(reply.value("res_code", -1), 0);
    EXPECT_EQ(reply.at("user_param").at("user_id"), id);

    // The first was cut short to make room; the last is taken whole once its client reads.
    const std::string first = unread.front()->readToEnd(10s).value_or("");
    EXPECT_LT(first.size(), size);
    const std::string last = unread.back()->readToEnd(30s).value_or("");
    EXPECT_TRUE(last.starts_with("HTTP/1.1 200 OK\r\n")) << last.substr(0, 100);
    EXPECT_EQ(last.size() - last.find("\r\n\r\n") - 4, size);
}

TEST(FrontDoorTurnTest, NoReadTakesMoreThanATurnOfAConnectionAndNewcomersBesideRequestsThatNeverEndAreServed) {
    using namespace front_door;
    struct Case {
        const char* name;
        std::size_t perAddress;
        std::chrono::milliseconds deadline;
        /// How long each sender waits after its head before it sends the rest at once: so that much is still unread
        /// when its deadline passes.
        std::chrono::milliseconds pause;
        /// Each sender opens connections as fast as it can instead, sends the start of a form on each and keeps its
        /// newest few open, so that the address's bound fills with newcomers of one pass.
        bool storm = false;
    };
    const Case cases[] = {{"newcomers past the address's bound, making room", 8, 60s, 0ms},
                          {"deadlines passing", 64, 300ms, 280ms},
                          {"a storm of newcomers that each send the start of a form", 8, 60s, 0ms, true}};
    // A form in chunks of one byte, never ending, that is far more than a turn and within a request's bound.
    const std::string head = std::string(kHead) + "Transfer-Encoding: chunked\r\n\r\n";
    const std::string chunks = repeated("1\r\na\r\n", 160'000);
    for (const Case& c : cases) {
        ServerOptions options = ServerTest::options();
        options.connectionsPerAddress = c.perAddress;
        options.requestDeadline = c.deadline;
        LocalServer server(options);
        std::atomic<bool> stopping = false;
        std::atomic<int> given = 0;
        {
            // Two more of the address than its bound, each connecting again once told to come back or given up.
            std::vector<std::jthread> senders;
            for (std::size_t i = 0; i < 10; ++i) {
                senders.emplace_back([&] {
                    std::deque<std::unique_ptr<Socket>> kept;
                    while (c.storm && !stopping) {
                        kept.push_back(std::make_unique<Socket>(server.port()));
                        kept.back()->send(std::string(kHead).substr(0, 140));
                        if (kept.size() > 12) kept.pop_front();
                        ++given;
                    }
                    while (!stopping) {
                        const Socket socket(server.port());
                        socket.send(head);
                        std::this_thread::sleep_for(c.pause);
                        for (std::size_t at = 0; at < chunks.size() && !socket.answered(); at += 60'000) {
                            if (!socket.send(std::string_view(chunks).substr(at, 60'000))) break;
                        }
                        while (!stopping && !socket.answered()) std::this_thread::sleep_for(1ms);
                        ++given;
                    }
                });
            }
            // Newcomers of the same address one after another, each past the bound, until the senders have been
            // closed some twenty times: each is served at its first try, however busy the watcher is. One that this
            // busy process wrote only past a newcomer's grace after it began to connect may rightly be taken for
            // silent, and is not judged: another comes in its place.
            int newcomers = 0;
            int served = 0;
            int late = 0;
            std::string refused;
            while ((newcomers < 20 || given < 20) && late < 1000) {
                const auto began = std::chrono::steady_clock::now();
                const Socket socket(server.port());
                socket.send(byLength("", std::string(kCommand)));
                const bool inTime = std::chrono::steady_clock::now() - began < Admission::kGrace;
                const std::string reply = socket.readToEnd(30s).value_or("");
                if (!inTime) {
                    ++late;
                } else {
                    ++newcomers;
                    if (reply.starts_with("HTTP/1.1 200 OK\r\n")) {
                        ++served;
                    } else {
                        refused = reply.substr(0, 40);
                    }
                }
                std::this_thread::sleep_for(5ms);
            }
            stopping = true;
            EXPECT_GE(newcomers, 20) << c.name << ": " << late << " written past their grace";
            EXPECT_EQ(served, newcomers) << c.name << ": " << refused;
        }
        // A turn frames at most a piece, and passes over at most as much again behind a whole request.
        EXPECT_LE(server.mostReadAtOnce(), 2 * kReadTurn) << c.name;
        EXPECT_GT(server.mostReadAtOnce(), 0U) << c.name;
    }
}

} // namespace
} // namespace grelo::server
