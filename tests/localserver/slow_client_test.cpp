#include <arpa/inet.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <limits>
#include <random>
#include <string_view>
#include <thread>

#include <fmt/format.h>

#include "localserver/core/database.h"
#include "localserver/door/admission.h"
#include "localserver/door/request_gate.h"
#include "localserver/modules/figure_painter.h"
#include "localserver/raw_socket.h"
#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr std::string_view kHeaders =
    "POST /vexo/ HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n";

ServerOptions withDeadline(std::chrono::milliseconds deadline) {
    ServerOptions options = ServerTest::options();
    options.requestDeadline = deadline;
    return options;
}

/// A server filled to its bound of all connections, or to that of one address.
struct FullServer {
    const char* name;
    std::size_t connections;
    std::size_t perAddress;

    ServerOptions options() const {
        ServerOptions options = withDeadline(60s);
        options.connections = connections;
        options.connectionsPerAddress = perAddress;
        return options;
    }
};

/// Both bounds at `kept` connections, the other left wide.
std::array<FullServer, 2> fullAt(std::size_t kept) {
    return {{{"of all", kept, 64}, {"of one address", 64, kept}}};
}

/// The largest package, which is more than the sockets hold, as its GET asks for it.
std::string largestPackage(const ServerOptions& options, std::uintmax_t* size = nullptr) {
    std::filesystem::path largest;
    for (const auto& file : std::filesystem::recursive_directory_iterator(options.contentDir / "packages")) {
        if (file.path().extension() == ".zip" && (largest.empty() || file.file_size() > file_size(largest))) {
            largest = file.path();
        }
    }
    if (size != nullptr) *size = file_size(largest);
    return "/vexo/resource/" + relative(largest, options.contentDir / "packages").string();
}

#if defined(__SANITIZE_ADDRESS__)
#define SANITIZED_ADDRESSES
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SANITIZED_ADDRESSES
#endif
#endif
#ifdef SANITIZED_ADDRESSES
/// The sanitizer keeps freed memory aside for a while, so megabyte requests leave more of it resident.
constexpr std::size_t kMoreMemory = 1000;
#else
constexpr std::size_t kMoreMemory = 300;
#endif
/// A player who asks little is taken before a crowd that asks more, by the first worker that comes free; a few
/// more may slip in while it is placed, never the crowd's whole line.
constexpr std::int64_t kMostAhead = 8;
/// The world is handed on to whoever has asked least, so a player waits for about one command of the crowd's, and
/// is held to a few.
constexpr std::int64_t kMostHolders = 4;

/// A player who plays sends a command every fifth of a second or so. Unoptimised, every command costs several times
/// more, and a player that quick would ask as much of the server as each of the sixty-four repliers below is given,
/// so the player is given more time between commands there, as a fair share is a share.
#ifdef NDEBUG
constexpr auto kPlayerGap = 200ms;
#else
constexpr auto kPlayerGap = 500ms;
#endif

/// This process's resident memory, the server's included.
std::size_t residentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) return std::stoul(line.substr(6)) / 1024;
    }
    return 0;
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

TEST(SlowClientTest, LargeRequestsWrittenAtOnceAreReadWholeWhileTheGateIsBehindThem) {
    // A deadline that passes before the gate has read them, side by side: each client wrote its request within it,
    // and it waits for the gate, as a megabyte form does on a busy machine past the two seconds.
    constexpr auto kDeadline = 1ms;
    LocalServer server(withDeadline(kDeadline));
    const std::string body = "api=data.get_version&pad=" + std::string(256'000, 'a');
    const std::string request = fmt::format("{}Content-Length: {}\r\n\r\n{}", kHeaders, body.size(), body);
    int judged = 0;
    int late = 0;
    for (int round = 0; round < 100 && judged < 16; ++round) {
        std::vector<std::pair<std::unique_ptr<Socket>, bool>> sent;
        for (int i = 0; i < 8; ++i) {
            const auto began = Clock::now();
            auto socket = std::make_unique<Socket>(server.port(), 0, 1 << 20);
            socket->send(request);
            // Whole within the deadline by this process's clock, into room that takes it at once: the rest is the
            // system's and the gate's. One this busy process wrote later may rightly have been given up.
            const bool inTime = Clock::now() - began < kDeadline;
            sent.emplace_back(std::move(socket), inTime);
        }
        for (const auto& [socket, inTime] : sent) {
            const std::string reply = socket->readToEnd(30s).value_or("");
            if (!inTime) {
                ++late;
                continue;
            }
            ++judged;
            EXPECT_TRUE(reply.starts_with("HTTP/1.1 200 OK\r\n")) << reply.substr(0, 100);
        }
    }
    EXPECT_GE(judged, 16) << late << " written past the deadline";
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
    std::uintmax_t size = 0;
    const std::string path = largestPackage(options, &size);
    ASSERT_GT(size, 4U << 20);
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
    EXPECT_EQ(reply.size() - body - 4, size);
}

TEST(SlowClientTest, AWholeRequestIsReadHoweverItIsCut) {
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
    };
    const std::string body = "api=issue_uuid";
    const std::string headers = std::string(kHeaders) + "Content-Length: " + std::to_string(body.size()) + "\r\n";
    const std::vector<Case> cases = {
        {"in one piece", {headers + "\r\n" + body}},
        {"headers apart from the body", {headers + "\r\n", body}},
        {"cut inside the blank line", {headers + "\r", "\n" + body.substr(0, 3), body.substr(3)}},
        {"asking to continue", {headers + "Expect: 100-continue\r\n\r\n", body}},
    };
    LocalServer server(withDeadline(10s));
    for (const Case& c : cases) {
        const Socket socket(server.port());
        for (const std::string& piece : c.pieces) {
            ASSERT_TRUE(socket.send(piece)) << c.name;
            std::this_thread::sleep_for(5ms);
        }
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

TEST(SlowClientTest, AHeadThatComesAByteAtATimeIsLookedAtAsOnceAsOneSentWhole) {
    // Lines that each fit, up to the bound of a head, and never ending, so that every byte sends the reading on.
    std::string head = "GET /vexo/ HTTP/1.1\r\n";
    while (head.size() + 8 < kLargestHeaders) head += "X-A: b\r\n";
    const auto work = [&head](std::size_t piece) {
        RequestFraming framing(1 << 20);
        for (std::size_t at = 0; at < head.size(); at += piece) framing.take(std::string_view(head).substr(at, piece));
        EXPECT_EQ(framing.state(), RequestFraming::State::Partial) << piece;
        EXPECT_EQ(framing.work().received, head.size()) << piece;
        return framing.work().touched();
    };
    const std::size_t whole = work(head.size());
    const std::size_t bytes = work(1);
    // The same few looks at each byte however it comes, only the lines' starts copied once more when cut.
    EXPECT_LE(bytes, 2 * whole) << bytes << " against " << whole;
    EXPECT_LE(whole, 8 * head.size()) << "a few looks at each byte";
}

/// Whether the server has read all that came on its end: a busy machine's gate may not yet have given the connection
/// its turn, and making room passes over one whose first bytes wait unread.
bool hadItsTurn(int serverEnd) {
    int unread = 0;
    return ioctl(serverEnd, FIONREAD, &unread) == 0 && unread == 0;
}

/// Whether the door comes to hold `count` connections that only hold a place, by its own reckoning of their graces
/// and their readers' windows, which a sleep of the test's cannot see on a busy machine.
bool holdsPlaces(const LocalServer& server, std::size_t count) {
    for (const auto due = Clock::now() + 10s; Clock::now() < due; std::this_thread::sleep_for(1ms)) {
        if (server.placesHeld() == count) return true;
    }
    return server.placesHeld() == count;
}

TEST(SlowClientTest, ANewcomerPastTheBoundsClosesTheConnectionThatHasWaitedLongest) {
    for (const FullServer& c : fullAt(16)) {
        LocalServer server(c.options());
        std::vector<std::unique_ptr<Socket>> kept;
        for (int i = 0; i < 16; ++i) {
            kept.push_back(std::make_unique<Socket>(server.port()));
            kept.back()->send("POST /vexo/ HTTP/1.1\r\n");
            // Each has had its turn before the next comes, so that the first has waited longest.
            int end = -1;
            for (const auto due = Clock::now() + 10s; Clock::now() < due; std::this_thread::sleep_for(1ms)) {
                if (end < 0) end = kept.back()->serverEnd();
                if (end >= 0 && hadItsTurn(end)) break;
            }
            ASSERT_TRUE(end >= 0 && hadItsTurn(end)) << c.name << i;
        }
        // Past their grace they only hold a place: before it, the rest of each request might still come.
        ASSERT_TRUE(holdsPlaces(server, kept.size())) << c.name << server.placesHeld();
        // The newcomer is served, and the idle one that came first makes room for it.
        EXPECT_EQ(Device(server.port()).post("issue_uuid").status, 200) << c.name;
        const std::string reply = kept.front()->readToEnd(10s).value_or("");
        EXPECT_TRUE(reply.starts_with("HTTP/1.1 503 ")) << c.name << reply;
        EXPECT_NE(reply.find("Retry-After:"), reply.npos) << c.name << reply;
        for (std::size_t i = 1; i < kept.size(); ++i) EXPECT_FALSE(kept[i]->closedWithin(0ms)) << c.name << i;
    }
}

// Generated rounds on the real door: a bound of 4 to 16, of all or of one address, full of connections that only
// hold a place, some that sent a piece of their request and some nothing, then newcomers one after another, each a
// whole command, the cheapest among them. Each is served, and the one the rule names makes way for it, however soon a
// worker has served the newcomer: the oldest in pieces, else the oldest silent. A new one of either kind takes its
// place, the youngest.
TEST(SlowClientTest, EveryNewcomerPastAFullDoorMakesTheOneTheRuleNamesGoHoweverSoonItIsServed) {
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        std::mt19937 dice(seed);
        const std::size_t bound = std::uniform_int_distribution<std::size_t>(4, 16)(dice);
        const FullServer full = fullAt(bound)[dice() % 2];
        SCOPED_TRACE(fmt::format("seed {}: {} {}", seed, full.name, bound));
        LocalServer server(full.options());
        struct Holder {
            std::unique_ptr<Socket> socket;
            bool inPieces;
        };
        // In order of arrival: each is the server's before the next comes.
        std::deque<Holder> holders;
        const auto hold = [&](bool inPieces) {
            auto socket = std::make_unique<Socket>(server.port());
            if (inPieces) socket->send("POST /vexo/ HTTP/1.1\r\n");
            int end = -1;
            for (const auto due = Clock::now() + 10s; Clock::now() < due; std::this_thread::sleep_for(1ms)) {
                if (end < 0) end = socket->serverEnd();
                if (end >= 0 && hadItsTurn(end)) break;
            }
            ASSERT_TRUE(end >= 0 && hadItsTurn(end));
            holders.push_back({std::move(socket), inPieces});
        };
        for (std::size_t i = 0; i < bound; ++i) hold(dice() % 2 == 0);
        for (int round = 0; round < 8 && !HasFatalFailure(); ++round) {
            // Past their grace each only holds a place, which a full door sees with nothing else coming.
            ASSERT_TRUE(holdsPlaces(server, holders.size())) << round << ": " << server.placesHeld();
            auto named = std::ranges::find_if(holders, &Holder::inPieces);
            if (named == holders.end()) named = holders.begin();
            const std::string api = dice() % 2 == 0 ? "data.get_version" : "issue_uuid";
            EXPECT_EQ(Device(server.port()).post(api).status, 200) << round << " " << api;
            const std::string reply = named->socket->readToEnd(10s).value_or("");
            EXPECT_TRUE(reply.starts_with("HTTP/1.1 503 ")) << round << " " << api << ": " << reply.substr(0, 40);
            for (const Holder& other : holders) {
                if (&other != &*named) EXPECT_FALSE(other.socket->closedWithin(0ms)) << round;
            }
            holders.erase(named);
            hold(dice() % 2 == 0);
        }
    }
}

/// A command of `api` as a raw request, with the cookie and header lines given.
std::string commandOf(const std::string& api, const std::string& cookie, const std::string& extra) {
    const std::string body = "api=" + api;
    return fmt::format("{}Cookie: {}\r\n{}Content-Length: {}\r\n\r\n{}", kHeaders, cookie, extra, body.size(), body);
}

TEST(SlowClientTest, AConnectionIsKeptForTheNextRequestOfAPlayerWhoAsksAndOfNobodyElse) {
    LocalServer server(withDeadline(10s));
    Device player(server.port());
    player.uuid = server.control().preparePlayer("farmer");
    player.login();
    const std::string download = fmt::format("GET {} HTTP/1.1\r\nHost: 127.0.0.1\r\nCookie: {}\r\n{{}}\r\n",
                                             largestPackage(ServerTest::options()), player.cookie());
    constexpr std::string_view kKeep = "Connection: keep-alive\r\n";
    struct Case {
        const char* name;
        std::string first;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"a player's command that asks", commandOf("user.return", player.cookie(), std::string(kKeep)), true},
        {"a player's download that asks", fmt::format(fmt::runtime(download), kKeep), true},
        {"a player's command that does not ask", commandOf("user.return", player.cookie(), ""), false},
        {"a player's command that asks it closed", commandOf("user.return", player.cookie(), "Connection: close\r\n"),
         false},
        {"a command without a name", commandOf("data.get_version", "", std::string(kKeep)), false},
        {"a player's command of HTTP/1.0 that asks",
         "POST /vexo/ HTTP/1.0" + commandOf("user.return", player.cookie(), std::string(kKeep)).substr(20), false},
        // What came behind was passed over, so the next request would come cut.
        {"a player's command with more behind it",
         commandOf("user.return", player.cookie(), std::string(kKeep)) + "GET / HTTP/1.1\r\n\r\n", false},
    };
    for (const Case& c : cases) {
        const Socket socket(server.port(), 0, 1 << 20);
        socket.send(c.first);
        const std::string reply = socket.readReply(30s).value_or("");
        const std::string head = reply.substr(0, reply.find("\r\n\r\n"));
        ASSERT_TRUE(reply.starts_with("HTTP/1.1 200 ")) << c.name << ": " << head;
        EXPECT_EQ(head.find("Connection: close") == std::string::npos, c.kept) << c.name << ": " << head;
        if (!c.kept) {
            EXPECT_TRUE(socket.closedWithin(10s)) << c.name;
            continue;
        }
        // The next command on the same connection, and the one after a download, is served as the first was.
        for (int i = 0; i < 2; ++i) {
            socket.send(commandOf("user.return", player.cookie(), std::string(kKeep)));
            const std::string next = socket.readReply(10s).value_or("");
            EXPECT_TRUE(next.starts_with("HTTP/1.1 200 ") && next.find("\"res_code\":0") != std::string::npos)
                << c.name << ": " << next.substr(0, 200);
        }
        EXPECT_FALSE(socket.closedWithin(0ms)) << c.name;
    }
    // Its next request has its deadline from its first byte, as a newcomer's has from its arrival, not the while a
    // kept connection waits for one.
    LocalServer quick(withDeadline(300ms));
    Device other(quick.port());
    other.uuid = quick.control().preparePlayer("farmer");
    other.login();
    const Socket socket(quick.port());
    socket.send(commandOf("user.return", other.cookie(), std::string(kKeep)));
    ASSERT_TRUE(socket.readReply(10s).has_value());
    socket.send("POST /vexo/ HTTP/1.1\r\n");
    EXPECT_TRUE(socket.closedWithin(10s));
}

TEST(SlowClientTest, AConnectionKeptForAPlayerGoesForRoomOnlyPastHalfTheDoorAndOnceNothingElseMay) {
    for (const FullServer& c : fullAt(16)) {
        LocalServer server(c.options());
        Device player(server.port());
        player.uuid = server.control().preparePlayer("farmer");
        player.login();
        const std::string command = commandOf("user.return", player.cookie(), "Connection: keep-alive\r\n");
        const auto served = [&](const Socket& socket) {
            socket.send(command);
            const std::string reply = socket.readReply(10s).value_or("");
            return reply.starts_with("HTTP/1.1 200 ") && reply.find("\"res_code\":0") != std::string::npos;
        };
        const Socket kept(server.port());
        ASSERT_TRUE(served(kept)) << c.name;
        // Strangers that send nothing, twice the bound: past their grace they only hold places, and newcomers
        // close them, the oldest first; the kept connection came before them all.
        std::vector<std::unique_ptr<Socket>> silent;
        for (int i = 0; i < 32; ++i) silent.push_back(std::make_unique<Socket>(server.port()));
        // Newcomers come until the door has made room of the strangers, whenever a busy machine ends their grace.
        const auto closed = [&] {
            return std::ranges::count_if(silent, [](const auto& socket) { return socket->answered(); });
        };
        for (const auto due = Clock::now() + 20s; closed() < 16 && Clock::now() < due;) {
            EXPECT_EQ(Device(server.port()).post("issue_uuid").status, 200) << c.name;
            std::this_thread::sleep_for(10ms);
        }
        EXPECT_GE(closed(), 16) << c.name << ": the door made room of strangers";
        EXPECT_TRUE(served(kept)) << c.name;
    }
    // A door whose files all go to kept connections, past the half they may hold, as accounts made over days could
    // keep: a newcomer's room comes from the account that keeps most, its one kept longest, closed without a word, as
    // any kept one may be; the player who keeps one, and kept it longest of all, keeps it.
    ServerOptions options = withDeadline(60s);
    options.files = 2 * (kKeptOfAClient + 1);
    LocalServer server(options);
    std::vector<std::string> commands;
    for (int i = 0; i < 2; ++i) {
        Device device(server.port());
        device.uuid = server.control().preparePlayer("farmer");
        device.login();
        commands.push_back(commandOf("user.return", device.cookie(), "Connection: keep-alive\r\n"));
    }
    std::vector<std::unique_ptr<Socket>> kept;
    for (std::size_t i = 0; i <= kKeptOfAClient; ++i) {
        kept.push_back(std::make_unique<Socket>(server.port()));
        kept.back()->send(commands[i == 0 ? 0 : 1]);
        ASSERT_TRUE(kept.back()->readReply(10s).has_value()) << i;
    }
    // Room may come first from what the logins left, still being closed, or from a connection whose reply its client
    // has read and the server has still to count as kept; so newcomers come until a kept one goes.
    const auto keptGone = [&] {
        return std::ranges::any_of(kept, [](const auto& socket) { return socket->answered(); });
    };
    for (const auto due = Clock::now() + 20s; !keptGone() && Clock::now() < due;) {
        EXPECT_EQ(Device(server.port()).post("issue_uuid").status, 200);
    }
    EXPECT_EQ(kept[1]->readToEnd(10s), std::optional<std::string>(""));
    for (std::size_t i = 2; i < kept.size(); ++i) EXPECT_FALSE(kept[i]->closedWithin(0ms)) << i;
    kept.front()->send(commands[0]);
    EXPECT_TRUE(kept.front()->readReply(10s).value_or("").starts_with("HTTP/1.1 200 "));
}

TEST(SlowClientTest, HeadersPastTheirBoundsAreRefused) {
    LocalServer server(withDeadline(10s));
    const std::string body = "api=issue_uuid";
    const std::string start = std::string(kHeaders) + "Content-Length: " + std::to_string(body.size()) + "\r\n";
    const std::string end = "\r\n" + body;
    const std::string line(7000, 'a');
    struct Case {
        const char* name;
        std::string sent;
        int status;
    };
    const Case cases[] = {
        {"a long cookie", start + "Cookie: session=" + std::string(9000, 'c') + "\r\n" + end, 431},
        {"a long line still coming", start + "X-Long: " + std::string(9000, 'x'), 431},
        {"many lines that each fit",
         start + "A: " + line + "\r\nB: " + line + "\r\nC: " + line + "\r\nD: " + line + "\r\nE: " + line + "\r\n" +
             end,
         431},
        {"lines within the bounds", start + "A: " + line + "\r\nB: " + line + "\r\n" + end, 200},
    };
    for (const Case& c : cases) {
        const Socket socket(server.port());
        socket.send(c.sent);
        const std::string reply = socket.readToEnd(10s).value_or("");
        EXPECT_TRUE(reply.starts_with(fmt::format("HTTP/1.1 {} ", c.status))) << c.name << reply.substr(0, 80);
    }
}

TEST(SlowClientTest, ACommandWhoseClientHasGoneIsNotCarriedOut) {
    LocalServer server(ServerTest::options());
    const std::string request = std::string(kHeaders) + "Content-Length: 14\r\n\r\napi=issue_uuid";
    // Every worker is held by a request that has no answer until its client hangs up.
    const auto stalled = holdEveryWorker(server, request);
    ASSERT_EQ(server.control().stalledRequests(), 8);
    server.control().takeReceived();
    // One client closes its connection, another ends its sending, while their commands wait in line.
    const std::string gone = std::string(kHeaders) + "Content-Length: 21\r\n\r\napi=issue_uuid&x=gone";
    {
        const Socket closed(server.port());
        closed.send(gone);
        const Socket ended(server.port());
        ended.send(gone);
        ended.endSending();
        std::this_thread::sleep_for(100ms);
    }
    server.control().heal();
    EXPECT_EQ(Device(server.port()).post("issue_uuid").status, 200);
    for (const Received& received : server.control().takeReceived()) {
        EXPECT_FALSE(received.fields.contains("x")) << received.target;
    }
}

TEST(SlowClientTest, ANewcomerPastTheBoundsTellsTheClientWithMostWaitingToComeBack) {
    for (const FullServer& c : fullAt(15)) {
        LocalServer server(c.options());
        const auto playerOf = [&] {
            Device player(server.port());
            player.uuid = server.control().preparePlayer("farmer");
            player.login();
            return player;
        };
        const Device crowd = playerOf(), neighbour = playerOf(), holder = playerOf();
        const std::string body = "api=data.get_dl_list&req_revision=0";
        const auto requestOf = [&](const Device& player) {
            return fmt::format("{}Cookie: {}\r\nContent-Length: {}\r\n\r\n{}", kHeaders, player.cookie(), body.size(),
                               body);
        };
        // Every worker is held, so that what comes next waits in line, whole: five of one player, one of another.
        const auto stalled = holdEveryWorker(server, requestOf(holder), true);
        ASSERT_EQ(server.control().stalledRequests(), kWorkers + kNamedWorkers) << c.name;
        std::vector<std::unique_ptr<Socket>> crowded;
        for (int i = 0; i < 5; ++i) {
            crowded.push_back(std::make_unique<Socket>(server.port()));
            crowded.back()->send(requestOf(crowd));
            std::this_thread::sleep_for(5ms);
        }
        const Socket alone(server.port());
        alone.send(requestOf(neighbour));
        // All six in line, however busy the gate is.
        const auto inLine = [&] {
            std::size_t all = 0;
            for (const auto& [client, count] : server.waiting()) all += count;
            return all;
        };
        for (const auto due = Clock::now() + 10s; inLine() < 6 && Clock::now() < due;) std::this_thread::sleep_for(1ms);
        ASSERT_EQ(inLine(), 6U) << c.name;
        // The newcomer past the bound takes the place of the crowd's newest, and nothing else is closed.
        const Socket newcomer(server.port());
        newcomer.send(std::string(kHeaders) + "Content-Length: 14\r\n\r\napi=issue_uuid");
        const std::string told = crowded.back()->readToEnd(10s).value_or("");
        EXPECT_TRUE(told.starts_with("HTTP/1.1 503 ")) << c.name << told.substr(0, 80);
        for (std::size_t i = 0; i + 1 < crowded.size(); ++i) EXPECT_FALSE(crowded[i]->closedWithin(0ms)) << c.name << i;
        EXPECT_FALSE(alone.closedWithin(0ms)) << c.name;
        server.control().heal();
        for (const Socket* served : std::initializer_list<const Socket*>{&alone, &newcomer, crowded.front().get()}) {
            const std::string reply = served->readToEnd(10s).value_or("");
            EXPECT_TRUE(reply.starts_with("HTTP/1.1 200 ")) << c.name << reply.substr(0, 80);
        }
    }
}

/// A server whose every worker holds a nameless command, and a way to send more of them.
struct HeldWorkers {
    explicit HeldWorkers(const FullServer& full)
        : server(full.options()),
          stalled(holdEveryWorker(server, std::string(kHeaders) + "Content-Length: 20\r\n\r\napi=data.get_version")) {}
    void send(std::vector<std::unique_ptr<Socket>>& into) {
        into.push_back(std::make_unique<Socket>(server.port()));
        into.back()->send(std::string(kHeaders) + "Content-Length: 20\r\n\r\napi=data.get_version");
    }
    LocalServer server;
    std::vector<std::unique_ptr<Socket>> stalled;
};

// Commands without a session share their address's place in line, a newcomer's first ones among them: were the newest
// always the one closed for room, no newcomer would get in beside a crowd that keeps the line full.
TEST(SlowClientTest, PastItsAddressBoundCommandsWithoutANameWaitForAWorkerAndOneThatHoldsAPlaceGoes) {
    HeldWorkers held({"of one address", 64, 14});
    ASSERT_EQ(held.server.control().stalledRequests(), 8);
    std::vector<std::unique_ptr<Socket>> waiting;
    for (int i = 0; i < 18; ++i) held.send(waiting);
    // One that sends in pieces is the one closed when the last comes; once it is, all before have had their turn.
    const Socket inPieces(held.server.port());
    inPieces.send("POST /vexo/ HTTP/1.1\r\n");
    std::this_thread::sleep_for(20ms);
    held.send(waiting);
    const std::string told = inPieces.readToEnd(10s).value_or("");
    EXPECT_TRUE(told.starts_with("HTTP/1.1 503 ")) << told.substr(0, 80);
    for (std::size_t i = 0; i < waiting.size(); ++i) EXPECT_FALSE(waiting[i]->closedWithin(0ms)) << i;
    held.server.control().heal();
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        const std::string reply = waiting[i]->readToEnd(10s).value_or("");
        EXPECT_TRUE(reply.starts_with("HTTP/1.1 200 ")) << i << reply.substr(0, 80);
    }
}

// Nothing tells a newcomer's first commands from any program's: were any of them closed past the door's bound, a
// flood of them would refuse the newcomer at random.
TEST(SlowClientTest, PastTheDoorsBoundCommandsWithoutANameWaitForAWorkerAndNoneIsClosed) {
    HeldWorkers held({"of all", 14, 64});
    ASSERT_EQ(held.server.control().stalledRequests(), 8);
    std::vector<std::unique_ptr<Socket>> waiting;
    for (int i = 0; i < 18; ++i) held.send(waiting);
    // Past their grace too, when they would hold a place were they not whole.
    std::this_thread::sleep_for(Admission::kGrace + 100ms);
    held.send(waiting);
    for (std::size_t i = 0; i < waiting.size(); ++i) EXPECT_FALSE(waiting[i]->closedWithin(0ms)) << i;
    held.server.control().heal();
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        const std::string reply = waiting[i]->readToEnd(10s).value_or("");
        EXPECT_TRUE(reply.starts_with("HTTP/1.1 200 ")) << i << reply.substr(0, 80);
    }
}

// A system short of memory resets a socket closed with some of its reply still to deliver, and drops what it holds:
// the client loses a reply that was sent whole. So the server tells the end at once and closes only once it is taken.
TEST(SlowClientTest, AConnectionIsClosedOnlyOnceItsClientHasTakenTheWholeReply) {
    LocalServer server(ServerTest::options());
    Device device(server.port());
    ASSERT_EQ(device.login().at("res_code"), 0);
    // The whole master list, some 100 KB.
    const std::string form = "api=data.get_data&id=33554431";
    const std::vector<std::pair<std::string, std::string>> requests{
        {"a download", "GET /vexo/resource/AVATAR/scenery.zip HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"},
        {"a command's reply",
         fmt::format("{}Cookie: {}\r\nContent-Length: {}\r\n\r\n{}", kHeaders, device.cookie(), form.size(), form)}};
    // The system's state of a socket whose end is told and not yet taken by its peer.
    constexpr std::uint8_t kEndTold = 4;
    const auto serverEnd = [](const Socket& socket, tcp_info& info) {
        const int end = socket.serverEnd();
        socklen_t length = sizeof info;
        return end >= 0 && getsockopt(end, IPPROTO_TCP, TCP_INFO, &info, &length) == 0 ? end : -1;
    };
    for (const auto& [what, request] : requests) {
        // A narrow window leaves most of the reply with the server's socket until the client reads.
        const Socket socket(server.port(), 4096);
        ASSERT_TRUE(socket.send(request));
        tcp_info info{};
        auto due = Clock::now() + 30s;
        while (serverEnd(socket, info) < 0 && Clock::now() < due) std::this_thread::sleep_for(1ms);
        ASSERT_GE(serverEnd(socket, info), 0) << what;
        while (serverEnd(socket, info) >= 0 && info.tcpi_state != kEndTold && Clock::now() < due) {
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_GE(serverEnd(socket, info), 0) << what << " was closed before its client took it";
        EXPECT_EQ(info.tcpi_state, kEndTold) << what;

        const std::string reply = socket.readToEnd(30s).value_or("");
        const std::size_t body = reply.find("\r\n\r\n");
        const std::size_t length = reply.find("Content-Length: ");
        ASSERT_TRUE(reply.starts_with("HTTP/1.1 200 ") && body != reply.npos && length < body) << what;
        EXPECT_EQ(std::to_string(reply.size() - body - 4),
                  reply.substr(length + 16, reply.find('\r', length) - length - 16))
            << what;
        EXPECT_GT(reply.size(), 64U << 10) << what;
        // Taken, it is let go.
        due = Clock::now() + 30s;
        while (serverEnd(socket, info) >= 0 && Clock::now() < due) std::this_thread::sleep_for(1ms);
        EXPECT_LT(serverEnd(socket, info), 0) << what;
    }
}

// The system tells that a client took some of a reply only once a third of the room it holds is free, which for a
// client reading a few kilobytes a second is many seconds apart: it reads all the same, and its download comes whole.
TEST(SlowClientTest, ADownloadReadSlowlyButSteadilyComesWhole) {
    LocalServer server(ServerTest::options());
    std::uintmax_t size = 0;
    const std::string request =
        "GET " + largestPackage(ServerTest::options(), &size) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    const Socket socket(server.port());
    socket.send(request);
    std::string reply = socket.readSlowly(1024, 60ms, 12s);
    reply += socket.readSlowly(64 << 10, 0ms, 30s);
    const std::size_t start = reply.find("\r\n\r\n");
    ASSERT_TRUE(reply.starts_with("HTTP/1.1 200 ") && start != reply.npos) << reply.substr(0, 80);
    EXPECT_EQ(reply.size() - start - 4, size);
}

TEST(SlowClientTest, AStopSendsTheRepliesOfCommandsUnderWay) {
    auto server = std::make_unique<LocalServer>(ServerTest::options());
    std::atomic<bool> begun = false;
    server->control().inject("issue_uuid", {.kind = Mishap::Kind::Patch, .edit = [&](const auto&, auto&) {
                                                begun = true;
                                                std::this_thread::sleep_for(300ms);
                                            }});
    const Socket underWay(server->port());
    underWay.send(std::string(kHeaders) + "Content-Length: 14\r\n\r\napi=issue_uuid");
    while (!begun) std::this_thread::sleep_for(1ms);
    std::jthread stopping([&] { server.reset(); });
    const std::string reply = underWay.readToEnd(10s).value_or("");
    EXPECT_TRUE(reply.starts_with("HTTP/1.1 200 ") && reply.find("\"uuid\"") != reply.npos) << reply;
}

TEST(SlowClientTest, RequestsPastTheBoundOfMemoryCostTheOneThatHoldsMost) {
    ServerOptions options = withDeadline(60s);
    options.requestMemory = 256 << 10;
    LocalServer server(options);
    // Together past the bound, and whenever they are, the second holds more.
    const std::string start = std::string(kHeaders) + "Content-Length: 900000\r\n\r\napi=issue_uuid&x=";
    const Socket smaller(server.port());
    const Socket larger(server.port());
    smaller.send(start + std::string(100'000, 'a'));
    larger.send(start + std::string(180'000, 'a'));
    const std::string reply = larger.readToEnd(10s).value_or("");
    EXPECT_TRUE(reply.starts_with("HTTP/1.1 503 ")) << reply;
    EXPECT_FALSE(smaller.closedWithin(0ms));
    EXPECT_EQ(Device(server.port()).post("issue_uuid").status, 200);
    // A player's connection, once kept, is watched apart from the door's: what its next request holds past the bound
    // costs it all the same.
    Device player(server.port());
    player.uuid = server.control().preparePlayer("farmer");
    player.login();
    const Socket kept(server.port());
    kept.send(commandOf("user.return", player.cookie(), "Connection: keep-alive\r\n"));
    ASSERT_TRUE(kept.readReply(10s).has_value());
    kept.send(
        fmt::format("{}Cookie: {}\r\nConnection: keep-alive\r\nContent-Length: 900000\r\n\r\napi=user.return&x={}",
                    kHeaders, player.cookie(), std::string(300'000, 'a')));
    const std::string told = kept.readToEnd(10s).value_or("");
    EXPECT_TRUE(told.starts_with("HTTP/1.1 503 ")) << told.substr(0, 80);
}

/// Clients that ask all they can of the server, side by side, until they are dropped.
/// Its end joins the threads, so it is declared after everything its work uses.
class Crowd {
    static constexpr int kCrowdNiceness = 10;

public:
    Crowd() = default;
    Crowd(const Crowd&) = delete;
    Crowd& operator=(const Crowd&) = delete;
    ~Crowd() {
        stopping_ = true;
        for (std::thread& thread : threads_) thread.join();
    }

    template <typename Work>
    void add(int count, Work work) {
        for (int i = 0; i < count; ++i) {
            threads_.emplace_back([this, work, i] {
                // The crowd stands for other machines: in this process its own threads must not take the cores
                // from the server and the player, or the test would time the scheduler rather than the queue.
                setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kCrowdNiceness);
                while (!stopping_) work(i, stopping_);
            });
        }
    }

private:
    std::atomic<bool> stopping_ = false;
    std::vector<std::thread> threads_;
};

class CrowdedServerTest : public ServerTest {
protected:
    /// What an ordinary player's command waited for, counted (`Work`): the requests taken from the line before it,
    /// and the steps of those that held the world meanwhile.
    struct Waited {
        std::int64_t ahead = 0;
        std::int64_t steps = 0;
        /// The command's own steps.
        std::int64_t own = 0;
    };

    /// The fewest of a few tries of an ordinary player's command, as a busy machine's chance order is least
    /// against it. Spaced as a player spaces commands, not nonstop as the crowds send them.
    Waited fewest(Device& player, TestControl* on = nullptr) {
        TestControl& control = on != nullptr ? *on : server.control();
        const std::int64_t most = std::numeric_limits<std::int64_t>::max();
        Waited best{most, most, most};
        for (int i = 0; i < 5; ++i) {
            if (i > 0) std::this_thread::sleep_for(kPlayerGap);
            const Work work = sent(control, player, "data.get_dl_list", {{"req_revision", "0"}});
            best = {std::min(best.ahead, work.ahead), std::min(best.steps, work.waited),
                    std::min(best.own, work.steps)};
        }
        return best;
    }

    /// Sends a command of `player` and reads what it did among the crowd's requests, which are noted as they go.
    Work sent(TestControl& control, Device& player, const std::string& api, const Fields& fields) {
        note(control.takeWork());
        const std::string session = player.session();
        EXPECT_EQ(player.post(api, fields).status, 200) << api;
        Work mine{.steps = -1};
        const std::vector<Work> done = control.takeWork();
        for (const Work& work : done) {
            if (work.isCommand && work.target == api && work.session == session) mine = work;
        }
        note(done);
        EXPECT_GE(mine.steps, 0) << api << " was not counted";
        return mine;
    }

    /// How many times an ordinary player's command waits for what it waits for quietly beside a crowd, once the
    /// crowd is at it: `most` is the steps of one of the crowd's commands, as such a command costs alone.
    void expectWaitsLittle(const char* crowd, const Waited& quiet, Device& player, std::size_t memoryBefore,
                           std::int64_t most = 0, TestControl* on = nullptr) {
        std::this_thread::sleep_for(500ms);
        const Waited crowded = fewest(player, on);
        // GRELO_COSTS=1 prints what each crowd kept the player waiting for.
        if (std::getenv("GRELO_COSTS") != nullptr) {
            std::printf("%s: %lld ahead, %lld steps waited for, %lld its own (quiet %lld)\n", crowd,
                        static_cast<long long>(crowded.ahead), static_cast<long long>(crowded.steps),
                        static_cast<long long>(crowded.own), static_cast<long long>(quiet.own));
        }
        EXPECT_LE(crowded.ahead, kMostAhead) << crowd << ": the requests taken before the player's";
        EXPECT_LE(crowded.steps, kMostHolders * std::max(most, quiet.own))
            << crowd << ": the steps of the commands that held the world while the player's waited";
        EXPECT_LE(crowded.own, 2 * quiet.own) << crowd;
        EXPECT_LT(residentMegabytes(), memoryBefore + kMoreMemory) << crowd;
    }

    /// Of the requests noted: how many were paintings, and the most bytes parsed and steps of any one.
    int paintings = 0;
    std::int64_t mostParsed = 0;
    std::int64_t mostSteps = 0;

private:
    void note(const std::vector<Work>& done) {
        for (const Work& work : done) {
            paintings += work.painting ? 1 : 0;
            mostParsed = std::max(mostParsed, work.parsed);
            mostSteps = std::max(mostSteps, work.steps);
        }
    }
};

TEST_F(CrowdedServerTest, AnOrdinaryCommandBesideBusyHostileOrUnreadClientsWaitsAFewTimesItsQuietTime) {
    play("farmer");
    const Waited quiet = fewest(device);
    const std::size_t memory = residentMegabytes();
    {
        // A hundred sessions that each keep a command under way: the player is not put behind all of them.
        std::vector<std::unique_ptr<Device>> sessions;
        for (int i = 0; i < 100; ++i) {
            sessions.push_back(std::make_unique<Device>(server.port()));
            sessions.back()->login();
        }
        Crowd busy;
        busy.add(100, [&](int i, const std::atomic<bool>&) {
            sessions[i]->post("data.get_dl_list", {{"req_revision", "0"}});
        });
        expectWaitsLittle("a hundred busy sessions", quiet, device, memory);
    }
    {
        // A dozen hostile clients: megabyte fields, crafty framings and headers that never end, nonstop.
        const std::string megabyte = "[" + std::string(1'000'000, '[');
        Crowd hostile;
        hostile.add(4, [&](int, const std::atomic<bool>&) {
            Device(server.port()).post("data.get_data_list", {{"item", megabyte}});
        });
        hostile.add(4, [&](int i, const std::atomic<bool>&) {
            const std::string framings[] = {
                std::string(kHeaders) + "Content-Length: 14\r\nContent-Length: 4\r\n\r\napi=issue_uuid",
                std::string(kHeaders) + "Transfer-Encoding: chunked\r\n\r\n5f5e100\r\n",
                std::string(kHeaders) + "Transfer-Encoding: chunked\r\n\r\n20\r\napi=issue_uuid&x=\r\n0\r\n\r\n",
                std::string(kHeaders) + "\r\n" + std::string(60'000, 'a'),
            };
            const Socket socket(server.port());
            socket.send(framings[i]);
            socket.readToEnd(300ms);
        });
        hostile.add(4, [&](int, const std::atomic<bool>& stopping) {
            const Socket socket(server.port());
            socket.send(std::string(kHeaders) + "X: ");
            for (int sent = 0; !stopping && sent < 60'000; sent += 3) {
                if (!socket.send("\r\n\r")) break;
                if (sent % 3000 == 0) std::this_thread::sleep_for(1ms);
            }
        });
        expectWaitsLittle("a dozen hostile clients", quiet, device, memory);
        EXPECT_LE(mostParsed, std::int64_t{Form::kLongestJson}) << "the parser read no megabyte";
    }
    {
        // Four hundred downloads of the largest package that are never read.
        const std::string request = "GET " + largestPackage(options()) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        std::vector<std::unique_ptr<Socket>> downloads;
        for (int i = 0; i < 400; ++i) {
            downloads.push_back(std::make_unique<Socket>(server.port(), 4096));
            downloads.back()->send(request);
        }
        expectWaitsLittle("four hundred unread downloads", quiet, device, memory);
    }
}

TEST_F(CrowdedServerTest, AnOrdinaryCommandBesideClientsThatSayWhoTheyAreWaitsAFewTimesItsQuietTime) {
    play("farmer");
    const Waited quiet = fewest(device);
    const std::size_t memory = residentMegabytes();
    const auto randomSession = [] {
        thread_local std::mt19937_64 dice(std::random_device{}());
        return fmt::format("{:016x}{:016x}", dice(), dice());
    };
    {
        // Two dozen clients that make up a new session for every request, and one that hides a made-up session
        // before a real one: a session the server did not issue stands as its address.
        Device cheat(server.port());
        cheat.login();
        Crowd forgers;
        forgers.add(24, [&](int i, const std::atomic<bool>&) {
            const std::string own = i == 0 ? "; " + cheat.cookie() : "";
            Device(server.port(), "a=b;\tsession=" + randomSession() + own).post("data.get_data");
        });
        expectWaitsLittle("made-up sessions", quiet, device, memory);
    }
    {
        // Long cookies, each new, are refused at the gate and kept nowhere.
        Crowd longCookies;
        longCookies.add(16, [&](int, const std::atomic<bool>&) {
            Device(server.port(), "session=" + randomSession() + std::string(60'000, 'c')).post("data.get_data");
        });
        expectWaitsLittle("long cookies", quiet, device, memory);
    }
    {
        // One address that keeps over two thousand connections open, and opens another for each one closed.
        Crowd holders;
        holders.add(4, [&](int, const std::atomic<bool>& stopping) {
            std::vector<std::unique_ptr<Socket>> held;
            while (!stopping) {
                std::erase_if(held, [](const auto& socket) { return socket->answered(); });
                // As fast as a client far away could open them again.
                for (int opened = 0; held.size() < 525 && opened < 25 && !stopping; ++opened) {
                    held.push_back(std::make_unique<Socket>(server.port()));
                    held.back()->send("POST /vexo/ HTTP/1.1\r\n");
                }
                std::this_thread::sleep_for(20ms);
            }
        });
        expectWaitsLittle("one address holding every connection", quiet, device, memory);
    }
}

TEST_F(CrowdedServerTest, AnOrdinaryCommandBesideRepliesToATopicWithThousandsOfWatchersWaitsAFewTimesItsQuietTime) {
    SavedWorld saved("crowded-topic", "farmer");
    int topic = 0;
    {
        Database db(saved.file);
        topic = static_cast<int>(db.number("SELECT MAX(id) FROM board_topics WHERE owner = 0"));
        db.run(
            "WITH RECURSIVE n(user) AS (SELECT 5000 UNION ALL SELECT user + 1 FROM n WHERE user < 10999) "
            "INSERT INTO board_watches (user, topic) SELECT user, ? FROM n",
            {topic});
    }
    OpenWorld world(saved);
    std::vector<std::unique_ptr<Device>> repliers;
    for (int i = 0; i < 64; ++i) {
        repliers.push_back(std::make_unique<Device>(world.server.port()));
        repliers.back()->uuid = world.server.control().preparePlayer("farmer");
        repliers.back()->login();
    }
    TestControl& control = world.server.control();
    const Waited quiet = fewest(world.device, &control);
    const std::size_t memory = residentMegabytes();
    // What a reply costs where nobody watches.
    const int unwatched = static_cast<int>(
        Database(saved.file)
            .number(
                "SELECT MIN(id) FROM board_topics WHERE owner = 0 AND id NOT IN (SELECT topic FROM board_watches)"));
    const Fields toUnwatched{{"topic", std::to_string(unwatched)}, {"text", "我也是"}};
    sent(control, *repliers.front(), "board.post_reply", toUnwatched);
    const std::int64_t reply = sent(control, *repliers.front(), "board.post_reply", toUnwatched).steps;
    // Sixty-four players replying, each within its hundred a day, to a topic that six thousand watch.
    mostSteps = 0;
    Crowd replying;
    replying.add(64, [&](int i, const std::atomic<bool>&) {
        repliers[i]->post("board.post_reply", {{"topic", std::to_string(topic)}, {"text", "我也是"}});
    });
    expectWaitsLittle("repliers to a watched topic", quiet, world.device, memory, reply, &control);
    EXPECT_LE(mostSteps, 2 * reply) << "a reply to the watched topic";
}

TEST_F(CrowdedServerTest, FilesAndPaintedPicturesComeWholeAndAHeadAsksForNoBody) {
    play("farmer");
    const int me = status().at("user_id");
    std::uintmax_t size = 0;
    const std::string package = largestPackage(options(), &size);
    const auto picture = options().contentDir / "server/image/ranking/harvest_fair.png";
    struct Case {
        std::string path;
        std::size_t size;
    };
    // A painted picture's size is its own.
    for (const Case& c : {Case{package, size}, Case{"/vexo/image/ranking/harvest_fair.png", file_size(picture)},
                          Case{fmt::format("/vexo/avatar/l/{}.png", me), 0}}) {
        const Device::Response got = device.get(c.path);
        EXPECT_EQ(got.status, 200) << c.path;
        if (c.size > 0) EXPECT_EQ(got.body.size(), c.size) << c.path;
        EXPECT_TRUE(got.body.starts_with(c.path.ends_with(".zip") ? "PK" : "\x89PNG")) << c.path;
    }
    EXPECT_EQ(device.get("/vexo/resource/../packages/index.json").status, 404);

    const Socket head(server.port());
    head.send("HEAD " + package + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    const std::string reply = head.readToEnd(10s).value_or("");
    EXPECT_NE(reply.find(fmt::format("Content-Length: {}\r\n", size)), reply.npos) << reply;
    EXPECT_TRUE(reply.ends_with("\r\n\r\n")) << reply.size();
}

/// Dresses prepared players in looks not yet painted and asks for their figures: each change of patterns is a new
/// look, every pattern of each item worn in turn.
class NewLooks {
public:
    explicit NewLooks(LocalServer& server) : server_(server) {
        std::ifstream itemFile(ServerTest::options().contentDir / "master/avatar_item.json");
        const Json items = Json::parse(itemFile);
        Device reader = painter();
        const Json outfit = reader.send("avatar.get_status").at("avatar");
        categories_ = outfit.at("pattern").size();
        for (const Json& id : outfit.at("items")) {
            worn_ += (worn_.empty() ? "" : ",") + std::to_string(id.get<int>());
            const Json& item = rowWith(items, "id", id);
            if (item.value("pattern", 1) > 1) patterns_.emplace_back(item.at("category"), item.at("pattern"));
        }
        EXPECT_GE(patterns_.size(), 2U);
    }

    /// A prepared player, logged in, who wears what the others wear.
    Device painter() const {
        Device painter(server_.port());
        painter.uuid = server_.control().preparePlayer("farmer");
        painter.login();
        return painter;
    }
    static int idOf(Device& painter) { return painter.send("user.return").at("user_param").at("user_id"); }
    /// Its whole figure, or its portrait (`s`).
    static std::string figureOf(int id, char size = 'l') { return fmt::format("/vexo/avatar/{}/{}.png", size, id); }

    /// Puts the next new look on the painter, from a connection of its own.
    void dress(const Device& painter) {
        int look = looks_++;
        std::vector<int> patterns(categories_, 0);
        for (const auto& [category, count] : patterns_) {
            patterns.at(category) = look % count;
            look /= count;
        }
        Device(server_.port(), painter.cookie())
            .post("avatar.change", {{"items", worn_}, {"patterns", fmt::format("{}", fmt::join(patterns, ","))}});
    }
    /// Dresses the painter in a new look and asks for its figure.
    void repaint(const Device& painter, int id) {
        dress(painter);
        const Device::Response picture = Device(server_.port(), painter.cookie()).get(figureOf(id));
        if (picture.status == 200 && picture.body.starts_with("\x89PNG")) ++painted;
    }

    std::atomic<int> painted = 0;

private:
    LocalServer& server_;
    std::string worn_;
    std::size_t categories_ = 0;
    /// Of each category whose item worn has several, how many.
    std::vector<std::pair<int, int>> patterns_;
    std::atomic<int> looks_ = 0;
};

TEST_F(CrowdedServerTest, AnOrdinaryCommandBesideAccountsRepaintingTheirFiguresWaitsAFewTimesItsQuietTime) {
    play("farmer");
    NewLooks looks(server);
    std::vector<Device> painters = {looks.painter()};
    const Waited quiet = fewest(device);
    const std::size_t memory = residentMegabytes();
    {
        // One account changing its outfit and asking for its figure from sixteen threads, twice the workers.
        const int id = NewLooks::idOf(painters.front());
        Crowd repainting;
        repainting.add(16, [&](int, const std::atomic<bool>&) { looks.repaint(painters.front(), id); });
        expectWaitsLittle("one account repainting its figure", quiet, device, memory);
    }
    EXPECT_GT(looks.painted, 8) << "the figures were painted";
    EXPECT_GT(paintings, 8) << "by the painters, so that no worker of the commands' line paints";
    {
        // Six accounts, from four threads each.
        while (painters.size() < 6) painters.push_back(looks.painter());
        std::vector<int> ids;
        for (Device& painter : painters) ids.push_back(NewLooks::idOf(painter));
        Crowd repainting;
        repainting.add(24, [&](int i, const std::atomic<bool>&) { looks.repaint(painters[i % 6], ids[i % 6]); });
        expectWaitsLittle("six accounts repainting their figures", quiet, device, memory);
    }
}

TEST_F(CrowdedServerTest, AFigureAlreadyPaintedBesideAnAccountAskingForNewLooksWaitsAFewTimesItsQuietTime) {
    play("farmer");
    const std::string portrait = fmt::format("/vexo/avatar/s/{}.png", status().at("user_id").get<int>());
    ASSERT_EQ(device.get(portrait).status, 200);
    // Eight threads of one account keep both painters busy, and bring far more new looks than are remembered.
    NewLooks looks(server);
    Device painter = looks.painter();
    const int id = NewLooks::idOf(painter);
    Crowd repainting;
    repainting.add(8, [&](int, const std::atomic<bool>&) { looks.repaint(painter, id); });
    std::this_thread::sleep_for(500ms);
    // The figure painted already waits in no painter's line, nor behind the crowd's requests in the commands'.
    for (int i = 0; i < 7; ++i) {
        std::this_thread::sleep_for(kPlayerGap);
        server.control().takeWork();
        EXPECT_EQ(device.get(portrait).status, 200);
        int looked = 0;
        for (const Work& work : server.control().takeWork()) {
            if (work.session != device.session() || work.target != portrait) continue;
            ++looked;
            EXPECT_FALSE(work.painting) << "painted again";
            EXPECT_LE(work.ahead, kMostAhead) << "taken behind the crowd";
        }
        EXPECT_EQ(looked, 1);
    }
    EXPECT_GT(looks.painted, 8) << "the figures were painted";
}

TEST_F(CrowdedServerTest, OtherPlayersPortraitsAreNotPaintedAgainBesideMoreNewLooksOfOneAccountThanAreRemembered) {
    NewLooks looks(server);
    // Ten players' portraits, each painted once in a look of its own.
    std::vector<std::string> portraits;
    for (int i = 0; i < 10; ++i) {
        Device other = looks.painter();
        looks.dress(other);
        portraits.push_back(NewLooks::figureOf(NewLooks::idOf(other), 's'));
        ASSERT_EQ(device.get(portraits.back()).status, 200);
    }
    const auto paintings = [&] {
        return std::ranges::count_if(server.control().takeWork(), [](const Work& work) { return work.painting; });
    };
    // One at a time, so that each painting is of a look not painted before.
    Device painter = looks.painter();
    const std::string own = NewLooks::figureOf(NewLooks::idOf(painter), 's');
    paintings();
    std::ptrdiff_t painted = 0;
    for (int i = 0; i < 5000 && painted <= static_cast<std::ptrdiff_t>(FigurePainter::kRemembered) + 50; ++i) {
        looks.dress(painter);
        ASSERT_EQ(painter.get(own).status, 200);
        painted += paintings();
    }
    EXPECT_GT(painted, static_cast<std::ptrdiff_t>(FigurePainter::kRemembered));
    for (const std::string& portrait : portraits) {
        EXPECT_EQ(device.get(portrait).status, 200);
        EXPECT_EQ(paintings(), 0) << portrait << " painted again";
    }
}

TEST_F(CrowdedServerTest, BesideOneAccountCrowdingThePaintersLineItsAddressIsNotToldToComeBack) {
    // A small bound of the address, so that a few dozen requests for new looks hold all of it.
    ServerOptions crowdedOptions = options();
    crowdedOptions.connectionsPerAddress = 48;
    LocalServer crowded(crowdedOptions);
    Device player(crowded.port());
    player.uuid = crowded.control().preparePlayer("farmer");
    player.login();
    const std::string figure = NewLooks::figureOf(NewLooks::idOf(player));
    NewLooks looks(crowded);
    Device painter = looks.painter();
    const std::string request = fmt::format("GET {} HTTP/1.1\r\nHost: 127.0.0.1\r\nCookie: {}\r\n\r\n",
                                            NewLooks::figureOf(NewLooks::idOf(painter)), painter.cookie());
    std::atomic<int> painted = 0, refused = 0;
    Crowd flood;
    flood.add(4, [&](int, const std::atomic<bool>&) {
        looks.dress(painter);
        std::vector<std::unique_ptr<Socket>> asked;
        for (int i = 0; i < 20; ++i) {
            asked.push_back(std::make_unique<Socket>(crowded.port()));
            asked.back()->send(request);
        }
        for (const auto& socket : asked) {
            const std::string reply = socket->readToEnd(20s).value_or("");
            if (reply.starts_with("HTTP/1.1 200 ")) ++painted;
            if (reply.starts_with("HTTP/1.1 503 ")) ++refused;
        }
    });
    std::this_thread::sleep_for(500ms);
    // Every command and picture of another player of the address is answered; the crowd is told to come back.
    for (int i = 0; i < 20; ++i) {
        std::this_thread::sleep_for(kPlayerGap / 2);
        EXPECT_EQ(player.post("data.get_dl_list", {{"req_revision", "0"}}).status, 200) << i;
        if (i % 4 == 0) EXPECT_EQ(player.get(figure).status, 200) << i;
    }
    EXPECT_GT(painted, 0);
    EXPECT_GT(refused, 0);
}

TEST_F(CrowdedServerTest, ASlowDownloadBesideAnAddressThatTricklesPastItsBoundsComesWhole) {
    play("farmer");
    const Waited quiet = fewest(device);
    const std::size_t memory = residentMegabytes();
    // One address keeping more than its connections, and all the server keeps, with requests that come a byte at a
    // time, opening another for each one closed.
    Crowd tricklers;
    tricklers.add(4, [&](int, const std::atomic<bool>& stopping) {
        std::vector<std::unique_ptr<Socket>> held;
        while (!stopping) {
            std::erase_if(held, [](const auto& socket) { return socket->answered(); });
            for (int opened = 0; held.size() < 525 && opened < 25 && !stopping; ++opened) {
                held.push_back(std::make_unique<Socket>(server.port()));
                held.back()->send("POST /vexo/ HTTP/1.1\r\n");
            }
            for (std::size_t i = 0; i < held.size(); i += 8) held[i]->send("X");
            std::this_thread::sleep_for(20ms);
        }
    });
    std::this_thread::sleep_for(300ms);
    // Beside them, downloads of the largest package that the game takes a piece at a time, for some seconds.
    std::uintmax_t size = 0;
    const std::string request = "GET " + largestPackage(options(), &size) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    std::vector<std::size_t> bodies(3, 0);
    {
        std::vector<std::jthread> downloads;
        for (std::size_t& body : bodies) {
            downloads.emplace_back([&] {
                const Socket socket(server.port(), 64 << 10);
                socket.send(request);
                const std::string reply = socket.readSlowly(64 << 10, 60ms, 60s);
                const std::size_t start = reply.find("\r\n\r\n");
                if (reply.starts_with("HTTP/1.1 200 ") && start != reply.npos) body = reply.size() - start - 4;
            });
        }
        // Every command of the ordinary player is answered, none told to come back.
        expectWaitsLittle("slow downloads beside tricklers", quiet, device, memory);
    }
    for (const std::size_t body : bodies) EXPECT_EQ(body, size) << "of " << size;
}

/// Whether the server's end of a connection takes nothing more until its client reads: it is full, nothing it sent
/// waits to be acknowledged, and the client's window is shut, so that no acknowledgement can make room.
bool cannotSendMore(int serverEnd) {
    pollfd polled{.fd = serverEnd, .events = POLLOUT};
    tcp_info info{};
    socklen_t length = sizeof info;
    return poll(&polled, 1, 0) == 0 && getsockopt(serverEnd, IPPROTO_TCP, TCP_INFO, &info, &length) == 0 &&
           info.tcpi_unacked == 0 && info.tcpi_snd_wnd == 0 && info.tcpi_notsent_bytes > 0;
}

TEST(SlowClientTest, ANewcomerPastTheBoundsClosesOneStillSendingItsRequestBeforeOneTakingItsReply) {
    struct Case {
        const char* name;
        std::size_t connections;
        std::size_t perAddress;
        /// Of the sixteen kept, the first is a download; these many after it trickle a request.
        std::size_t tricklers;
    };
    const Case cases[] = {{"of all", 16, 64, 15},
                          {"of one address", 64, 16, 15},
                          {"of all, only downloads", 16, 64, 0},
                          {"of one address, only downloads", 64, 16, 0}};
    for (const Case& c : cases) {
        ServerOptions options = withDeadline(60s);
        options.connections = c.connections;
        options.connectionsPerAddress = c.perAddress;
        // None is let go for taking nothing while the test waits, however long a busy machine makes that.
        options.writeIdle = 120s;
        std::uintmax_t size = 0;
        const std::string download = "GET " + largestPackage(options, &size) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        LocalServer server(options);
        // Each has waited on its client longer than the next: the server has taken it before the next comes, and a
        // download has had all that the sockets hold, so that the gate sends it no more.
        std::vector<std::unique_ptr<Socket>> kept;
        for (std::size_t i = 0; i < 16; ++i) {
            kept.push_back(std::make_unique<Socket>(server.port(), 4096));
            const bool downloads = i == 0 || i > c.tricklers;
            kept.back()->send(downloads ? download : "POST /vexo/ HTTP/1.1\r\n");
            int end = -1;
            for (const auto due = Clock::now() + 10s; Clock::now() < due; std::this_thread::sleep_for(1ms)) {
                if (end < 0) end = kept.back()->serverEnd();
                if (end >= 0 && (downloads ? kept.back()->answered() && cannotSendMore(end) : hadItsTurn(end))) break;
            }
            ASSERT_TRUE(end >= 0 && (downloads ? cannotSendMore(end) : hadItsTurn(end))) << c.name << i;
        }
        // The tricklers past their grace, the downloads past a whole window in which their clients took nothing.
        ASSERT_TRUE(holdsPlaces(server, kept.size())) << c.name << server.placesHeld();
        EXPECT_EQ(Device(server.port()).post("issue_uuid").status, 200) << c.name;
        if (c.tricklers == 0) {
            // A loaded system may offer a stalled reader room again once (it packs what it holds), which the door
            // takes for a take and waits a window more for: newcomers come until one download is let go.
            const auto letGo = [&] {
                return std::ranges::any_of(kept, [](const auto& socket) { return socket->serverEnd() < 0; });
            };
            for (int i = 0; i < 4 && !letGo(); ++i) {
                for (const auto due = Clock::now() + 2s; !letGo() && Clock::now() < due;) {
                    std::this_thread::sleep_for(10ms);
                }
                if (!letGo()) EXPECT_EQ(Device(server.port()).post("issue_uuid").status, 200) << c.name;
            }
        }
        if (c.tricklers > 0) {
            // The first trickler is told to come back while the download goes on.
            for (std::size_t i = 2; i < kept.size(); ++i) EXPECT_FALSE(kept[i]->closedWithin(0ms)) << c.name << i;
            const std::string reply = kept[1]->readToEnd(10s).value_or("");
            EXPECT_TRUE(reply.starts_with("HTTP/1.1 503 ")) << c.name << reply.substr(0, 80);
            const std::string whole = kept.front()->readToEnd(30s).value_or("");
            EXPECT_EQ(whole.size() - whole.find("\r\n\r\n") - 4, size) << c.name;
        } else {
            // Among downloads alone one is cut short and the others come whole. Which one is the door's latest
            // reckoning of who waited longest for its reader, and on a busy machine the watcher may see a client's
            // last take later than the test did, so the verdict is the count, not the first.
            std::atomic<std::size_t> cut = 0;
            {
                std::vector<std::jthread> readers;
                for (const auto& socket : kept) {
                    readers.emplace_back([&socket, &cut, size] {
                        const std::string reply = socket->readToEnd(60s).value_or("");
                        const std::size_t start = reply.find("\r\n\r\n");
                        if (start == reply.npos || reply.size() - start - 4 < size) ++cut;
                    });
                }
            }
            EXPECT_EQ(cut, 1u) << c.name;
        }
    }
}

TEST_F(CrowdedServerTest, AnOrdinaryCommandBesideACrowdOfDevicesWithoutAPlayerWaitsAFewTimesItsQuietTime) {
    ServerOptions crowdedOptions = options();
    crowdedOptions.devicesPerAddress = 2000;
    LocalServer crowded(crowdedOptions);
    Device player(crowded.port());
    player.uuid = crowded.control().preparePlayer("farmer");
    player.login();
    // A thousand devices of one address, each with a session of its own, sent in turn from two dozen connections,
    // once what making them cost their address has worn off: devices are free to make, so they stand as the one
    // address however many there are, and none of them stands where a player who asks little does.
    std::vector<std::unique_ptr<Device>> devices;
    for (int i = 0; i < 1000; ++i) {
        devices.push_back(std::make_unique<Device>(crowded.port()));
        EXPECT_EQ(devices.back()->login().at("res_code"), 0);
    }
    const Waited quiet = fewest(player, &crowded.control());
    const std::size_t memory = residentMegabytes();
    std::this_thread::sleep_for(8s);
    std::atomic<std::size_t> next = 0;
    Crowd crowd;
    crowd.add(24, [&](int, const std::atomic<bool>&) { devices[next++ % devices.size()]->post("data.get_data"); });
    expectWaitsLittle("a crowd of devices", quiet, player, memory, 0, &crowded.control());
}

TEST_F(CrowdedServerTest, AnOrdinaryCommandBesideAnAccountWithALongHistoryThatDrawsMintsAndVisitsWaitsAFewTimes) {
    SavedWorld saved("crowd-history", "married");
    addLongHistory(saved.file, 1001, *saved.options.time);
    OpenWorld world(saved);
    Device player(world.server.port());
    player.uuid = world.server.control().preparePlayer("farmer");
    player.login();
    TestControl& control = world.server.control();
    const Waited quiet = fewest(player, &control);
    const std::size_t memory = residentMegabytes();
    // What the account's commands would cost without its history: the same sent by a fresh player.
    const std::string host = std::to_string(player.send("user.return").at("user_param").at("user_id").get<int>());
    control.set("give", {"money", "1000"});
    const std::int64_t fresh =
        std::max({sent(control, player, "gacha.exec", {{"pid", "102"}, {"sub", "2"}, {"qty", "1"}}).steps,
                  sent(control, player, "gacha.commit", {}).steps,
                  sent(control, player, "billing.verify",
                       {{"id", "4"},
                        {"data", sandboxReceipt("fresh", "gold_1000", *saved.options.time)},
                        {"signature", "sandbox"}})
                      .steps,
                  sent(control, player, "farm.get_status2", {{"farm", "0"}, {"ouid", "1001"}}).steps});
    // One connection of the account draws nonstop, one sends made-up receipts, one opens the player's farm.
    // Of one login: a second login of the device takes the first one's session back.
    Device account(world.server.port());
    account.uuid = saved.uuid;
    account.login();
    Device drawer(world.server.port(), account.cookie()), minter(world.server.port(), account.cookie()),
        visitor(world.server.port(), account.cookie());
    std::atomic<int> next = 0;
    mostSteps = 0;
    // Before the crowd, so that they outlive its threads.
    std::atomic<int> drawn = 0, minted = 0, visited = 0;
    Crowd crowd;
    const auto done = [](const Device::Response& reply, std::atomic<int>& count) {
        if (reply.body.find("\"res_code\":0") != std::string::npos) ++count;
    };
    crowd.add(1, [&](int, const std::atomic<bool>&) {
        drawer.post("gacha.commit");
        done(drawer.post("gacha.exec", {{"pid", "102"}, {"sub", "2"}, {"qty", "1"}}), drawn);
    });
    crowd.add(1, [&](int, const std::atomic<bool>&) {
        const std::string receipt = sandboxReceipt(fmt::format("mint{}", next++), "gold_1000", *saved.options.time);
        done(minter.post("billing.verify", {{"id", "4"}, {"data", receipt}, {"signature", "sandbox"}}), minted);
    });
    crowd.add(1, [&](int, const std::atomic<bool>&) {
        done(visitor.post("farm.get_status2", {{"farm", "0"}, {"ouid", host}}), visited);
    });
    expectWaitsLittle("an account with a long history", quiet, player, memory, fresh, &control);
    EXPECT_GT(drawn, 0);
    EXPECT_GT(minted, 0);
    EXPECT_GT(visited, 0);
    EXPECT_LE(mostSteps, 3 * fresh) << "the account's commands, against a fresh player's";
}

TEST_F(CrowdedServerTest, BesideAFloodOfNewDevicesANewcomerWhoTakesAMinuteRegistersAndAPlayerWaitsAFewTimes) {
    play("farmer");
    const Waited quiet = fewest(device);
    const std::size_t memory = residentMegabytes();
    Device newcomer(server.port());
    ASSERT_EQ(newcomer.login().at("res_code"), 0);
    std::atomic<int> issued = 0, refused = 0;
    {
        Crowd flood;
        flood.add(8, [&](int, const std::atomic<bool>&) {
            const Device::Response made = Device(server.port()).post("issue_uuid");
            ++(made.body.find("\"uuid\"") != std::string::npos ? issued : refused);
        });
        expectWaitsLittle("a flood of new devices", quiet, device, memory);
        wait(60);
    }
    // The address is told to try later once it holds its bound, and the newcomer's device is not among the few.
    EXPECT_LT(issued, ServerOptions{}.devicesPerAddress);
    EXPECT_GT(refused, 0);
    EXPECT_EQ(newcomer.send("check_name", {{"name", "新芽"}}).at("res_code"), 0);
    const Json registered = registerNewcomer(newcomer, "新芽");
    EXPECT_EQ(registered.at("res_code"), 0) << registered.dump();
    EXPECT_EQ(newcomer.login().at("registered"), true);
}

} // namespace
} // namespace grelo::server
