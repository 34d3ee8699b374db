#include <fmt/format.h>

#include <atomic>
#include <thread>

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

} // namespace
} // namespace grelo::server
