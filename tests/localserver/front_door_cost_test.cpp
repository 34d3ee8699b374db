// What the front door's steps cost, counted from outside: the worst shape of each step is sent over the loopback
// from several connections at once, and the work each step did (`LocalServer::framingWork`) must stay a few times
// the bytes it received. Counts, never times, so that a step that goes quadratic fails on a quiet machine as on a
// busy one; grelo-server-bench's BM_FrontDoorShapes times what the same shapes cost another player.
#include <fmt/format.h>

#include <thread>
#include <tuple>

#include "localserver/front_door_shapes.h"
#include "localserver/raw_socket.h"
#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

using namespace std::chrono_literals;
using namespace front_door;

/// Connections that send each shape at once.
constexpr int kSenders = 4;
/// The most bytes that any one step may touch for each byte received, and all of them together: each byte is looked
/// at once for a line's end, a line's bytes a few times more as it is read, and a byte kept is copied in and, as its
/// buffer grows, moved about once more.
constexpr std::size_t kStepMost = 6;
constexpr std::size_t kAllMost = 10;

/// The request cut as a slow line cuts it, in pieces of 1 to 100 bytes.
std::vector<std::string_view> inPieces(std::string_view sent) {
    std::vector<std::string_view> pieces;
    for (std::size_t at = 0, i = 0; at < sent.size(); ++i) {
        pieces.push_back(sent.substr(at, 1 + i * 37 % 100));
        at += pieces.back().size();
    }
    return pieces;
}

/// What framing the request costs in those pieces, and in one.
FramingWork framed(std::string_view sent, bool cut) {
    RequestFraming framing(1 << 20);
    for (const std::string_view piece : cut ? inPieces(sent) : std::vector{sent}) framing.take(piece);
    return framing.work();
}

class FrontDoorCostTest : public ServerTest {
protected:
    struct Shape {
        const char* name;
        std::string sent;
        /// The whole reply, or empty for that of the plain command.
        std::string reply;
    };

    /// Sends the shape from several connections at once, each in one write or in pieces, and checks their replies.
    FramingWork sentAtOnce(const Shape& shape, bool cut = false) {
        const FramingWork before = server.framingWork();
        std::vector<std::unique_ptr<Socket>> sockets;
        for (int i = 0; i < kSenders; ++i) sockets.push_back(std::make_unique<Socket>(server.port()));
        {
            const std::vector<std::string_view> pieces =
                cut ? inPieces(shape.sent) : std::vector{std::string_view(shape.sent)};
            // A refused shape is not read to its end, so each is written while its reply is read.
            std::vector<std::jthread> senders;
            for (const auto& socket : sockets) {
                senders.emplace_back([&pieces, &socket] {
                    for (auto piece = pieces.begin(); piece != pieces.end() && socket->send(*piece); ++piece) {
                    }
                });
            }
            for (const auto& socket : sockets) {
                const std::string got = socket->readToEnd(60s).value_or("");
                EXPECT_EQ(got, shape.reply.empty() ? plain : shape.reply) << shape.name << ": " << got.substr(0, 200);
            }
        }
        return server.framingWork() - before;
    }

    static void expectLinear(const std::string& name, const FramingWork& work) {
        // GRELO_COSTS=1 prints what each step touched.
        if (std::getenv("GRELO_COSTS") != nullptr) {
            std::printf(
                "%s: %zu received; touched %zu finding ends, %zu headers, %zu chunk sizes, %zu joining, "
                "%zu trailers\n",
                name.c_str(), work.received, work.ends, work.headers, work.chunkSizes, work.joined, work.trailers);
        }
        EXPECT_GT(work.received, 0U) << name;
        const std::pair<const char*, std::size_t> steps[] = {{"finding ends", work.ends},
                                                             {"reading headers", work.headers},
                                                             {"reading chunk sizes", work.chunkSizes},
                                                             {"joining chunks", work.joined},
                                                             {"passing trailers", work.trailers}};
        for (const auto& [step, touched] : steps) {
            EXPECT_LE(touched, kStepMost * work.received)
                << name << ": " << step << " touched " << touched << " for " << work.received << " bytes received";
        }
        EXPECT_LE(work.touched(), kAllMost * work.received) << name;
    }

    void SetUp() override {
        const Socket socket(server.port());
        socket.send(byLength("", std::string(kCommand)));
        plain = socket.readToEnd(30s).value_or("");
        ASSERT_TRUE(plain.starts_with("HTTP/1.1 200 OK\r\n")) << plain.substr(0, 200);
    }

    static std::string refused(std::string_view status) {
        return fmt::format("HTTP/1.1 {}\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", status);
    }

    std::string plain;
};

TEST_F(FrontDoorCostTest, EachStepTouchesAFewTimesTheBytesOfTheWorstShapesItIsSent) {
    const std::string megabyte = formOf(1'000'000);
    const std::vector<Shape> shapes = {
        // Each dropped line was erased from the whole request, its body too: lines times bytes.
        {"4,000 dropped lines before a megabyte", byLength(repeated("Range:\r\n", 4'000), megabyte), ""},
        {"4,000 kept lines before a megabyte", byLength(repeated("X-Abc:\r\n", 4'000), megabyte), ""},
        // In pieces, each line was copied into a buffer of its own as it came, and then again to be kept.
        {"four kept lines of 7,700 bytes",
         byLength(repeated("X-A: " + std::string(7'693, 'a') + "\r\n", 4), std::string(kCommand)), ""},
        {"a megabyte by its length", byLength("", megabyte), ""},
        {"a form of 160,000 bytes in chunks of one byte", inChunks(formOf(160'000), 1), ""},
        {"a form of 160,000 bytes in chunks of 1,000", inChunks(formOf(160'000), 1'000), ""},
        // Its chunks' lines take it past the bound of a request's bytes.
        {"a megabyte in chunks of one byte", inChunks(megabyte, 1), refused("413 Content Too Large")},
        {"200,000 trailer lines", inChunks(std::string(kCommand), 1'000, repeated("X:\r\n", 200'000)),
         refused("431 Request Header Fields Too Large")},
        {"a chunk's size line of 500,000 bytes in one write",
         std::string(kHead) + "Transfer-Encoding: chunked\r\n\r\n1;" + std::string(500'000, 'a') + "\r\na\r\n0\r\n\r\n",
         refused("400 Bad Request")},
        {"a header line of 500,000 bytes in one write",
         byLength("X-A: " + std::string(500'000, 'a') + "\r\n", std::string(kCommand)),
         refused("431 Request Header Fields Too Large")},
    };
    for (const Shape& shape : shapes) {
        expectLinear(shape.name, sentAtOnce(shape));
        expectLinear(std::string(shape.name) + ", in pieces", sentAtOnce(shape, true));
        // However they arrive, a kept line's bytes are copied once: in pieces hardly more than whole, where only a
        // line that is dropped is copied as it comes.
        const FramingWork cut = framed(shape.sent, true);
        expectLinear(std::string(shape.name) + ", framed in pieces", cut);
        if (!shape.reply.empty()) continue;
        const FramingWork whole = framed(shape.sent, false);
        EXPECT_LE(cut.headers, whole.headers + whole.received / 8)
            << shape.name << ": " << cut.headers << " touched reading headers in pieces against " << whole.headers;
    }
}

TEST_F(FrontDoorCostTest, AShapeCostsAsMuchPerByteWhateverItsSize) {
    // Four times the bytes: four times the work when each is touched a few times, sixteen when all are each time.
    const auto perShape = [this](const char* name, const auto& sent) {
        const FramingWork small = sentAtOnce({name, sent(1), ""});
        const FramingWork large = sentAtOnce({name, sent(4), ""});
        EXPECT_GE(large.received, 3 * small.received) << name;
        EXPECT_LE(large.touched() * small.received, 2 * small.touched() * large.received)
            << name << ": " << large.touched() << " touched for " << large.received << " received, against "
            << small.touched() << " for " << small.received;
    };
    perShape("dropped lines before a body",
             [](int n) { return byLength(repeated("Range:\r\n", 1'000 * n), formOf(250'000 * n)); });
    perShape("chunks of one byte", [](int n) { return inChunks(formOf(40'000 * n), 1); });
    perShape("trailer lines",
             [](int n) { return inChunks(std::string(kCommand), 100, repeated("X:\r\n", 2'000 * n)); });
}

TEST_F(FrontDoorCostTest, TheBoundsHoldHoweverTheBytesArrive) {
    // A line of the head of `size` bytes with its line's end: the gate and the library take the same longest.
    const auto headerLine = [](std::size_t size) { return "X-A: " + std::string(size - 7, 'a') + "\r\n"; };
    const auto requestLine = [](std::size_t size) {
        return "POST /vexo/?" + std::string(size - 23, 'a') + " HTTP/1.1\r\n" + std::string(kHead).substr(22);
    };
    const std::string sized = fmt::format("Content-Length: {}\r\n\r\n{}", kCommand.size(), kCommand);
    const std::vector<Shape> shapes = {
        {"a header line at its bound", byLength(headerLine(8'192), std::string(kCommand)), ""},
        {"a header line past its bound", byLength(headerLine(8'193), std::string(kCommand)),
         refused("431 Request Header Fields Too Large")},
        {"a request line at its bound", requestLine(8'192) + sized, ""},
        {"a request line past its bound", requestLine(8'193) + sized, refused("431 Request Header Fields Too Large")},
        {"a chunk's size line past its bound",
         std::string(kHead) + "Transfer-Encoding: chunked\r\n\r\n1;" + std::string(2'000, 'a') + "\r\na\r\n0\r\n\r\n",
         refused("400 Bad Request")},
        {"a chunk's size line within it",
         std::string(kHead) + "Transfer-Encoding: chunked\r\n\r\n14;" + std::string(1'000, 'a') + "\r\n" +
             std::string(kCommand) + "\r\n0\r\n\r\n",
         ""},
        {"trailers past their bound", inChunks(std::string(kCommand), 100, repeated("X: 0123456789\r\n", 3'000)),
         refused("431 Request Header Fields Too Large")},
        {"trailers within it", inChunks(std::string(kCommand), 100, repeated("X: 0123456789\r\n", 1'000)), ""},
    };
    for (const Shape& shape : shapes) {
        const Socket socket(server.port());
        socket.send(shape.sent);
        const std::string got = socket.readToEnd(30s).value_or("");
        EXPECT_EQ(got, shape.reply.empty() ? plain : shape.reply) << shape.name << ": " << got.substr(0, 200);
        // The same read in one piece, a byte at a time, at odd places and in two halves.
        const auto framed = [&shape](std::size_t piece) {
            RequestFraming framing(1 << 20);
            for (std::size_t at = 0; at < shape.sent.size(); at += piece) {
                framing.take(std::string_view(shape.sent).substr(at, piece));
            }
            return std::tuple(framing.state(), framing.status(), framing.work().received, framing.takeKept(),
                              framing.takeJoined());
        };
        const auto whole = framed(shape.sent.size());
        EXPECT_EQ(std::get<0>(whole),
                  shape.reply.empty() ? RequestFraming::State::Whole : RequestFraming::State::Refused)
            << shape.name;
        for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{7}, shape.sent.size() / 2 + 1}) {
            EXPECT_TRUE(framed(piece) == whole) << shape.name << " in pieces of " << piece;
        }
    }
}

TEST(FrontDoorLengthCostTest, ALongLineCostsWithinTheBoundAtEveryLengthWholeAndInPieces) {
    // A request line or a kept header line of every length up to its bound, whole and in pieces of 1 to 100 and of
    // 100 bytes: reading it, and moving what is kept as its buffer grows, stays within the bound.
    const std::string sized = fmt::format("Content-Length: {}\r\n\r\n{}", kCommand.size(), kCommand);
    const auto requestLine = [&](std::size_t size) {
        return "POST /vexo/?" + std::string(size - 23, 'a') + " HTTP/1.1\r\n" + std::string(kHead).substr(22) + sized;
    };
    const auto headerLine = [](std::size_t size) {
        return byLength("X-A: " + std::string(size - 7, 'a') + "\r\n", std::string(kCommand));
    };
    const auto cutBy100 = [](std::string_view sent) {
        RequestFraming framing(1 << 20);
        for (std::size_t at = 0; at < sent.size(); at += 100) framing.take(sent.substr(at, 100));
        return framing.work();
    };
    for (std::size_t size = 24; size <= 8'192; size += size < 8'000 ? 61 : 1) {
        for (const std::string& sent : {requestLine(size), headerLine(size)}) {
            for (const FramingWork& work : {framed(sent, false), framed(sent, true), cutBy100(sent)}) {
                ASSERT_LE(work.headers, kStepMost * work.received) << size << ": " << sent.substr(0, 12);
                ASSERT_LE(work.ends, kStepMost * work.received) << size;
                ASSERT_LE(work.touched(), kAllMost * work.received) << size;
            }
        }
    }
}

TEST_F(FrontDoorCostTest, EmptyLinesBeforeTheRequestLineArePassedOver) {
    const std::string request = byLength("", std::string(kCommand));
    for (const std::string& before :
         {std::string("\r\n"), std::string("\r\n\r\n"), std::string("\n"), repeated("\r\n", 1'000)}) {
        const Socket socket(server.port());
        socket.send(before + request);
        EXPECT_EQ(socket.readToEnd(30s).value_or(""), plain) << before.size();
    }
    // They count in the head's bound.
    const Socket socket(server.port());
    socket.send(repeated("\r\n", kLargestHeaders / 2 + 1) + request);
    EXPECT_EQ(socket.readToEnd(30s).value_or(""), refused("431 Request Header Fields Too Large"));
}

} // namespace
} // namespace grelo::server
