#include "localserver/modules/figure_painter.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

/// A look of one part whose picture is nowhere, which paints a clear ground at once.
wear::Look lookNumber(int number) {
    return {.parts = {{.part = "body", .picture = fmt::format("nowhere_{}", number)}}};
}

std::string player(int number) {
    return fmt::format("player {}", number);
}

TEST(FigurePainterTest, ALookAskedForAllTheTimeIsRememberedBesideHundredsOfNewOnesOfOthers) {
    const auto content = ServerTest::options().contentDir;
    FigurePainter painter;
    const wear::Look often = lookNumber(0);
    EXPECT_FALSE(painter.painted(often, Framing::Portrait));
    const std::string picture = painter.paint(content, often, Framing::Portrait, player(0));
    ASSERT_TRUE(picture.starts_with("\x89PNG"));
    for (int number = 1; number <= 300; ++number) {
        painter.paint(content, lookNumber(number), Framing::Portrait, player(number));
        EXPECT_EQ(painter.painted(often, Framing::Portrait), picture) << number;
    }
    // The new looks asked for least lately are the ones forgotten; the latest are still there.
    EXPECT_FALSE(painter.painted(lookNumber(1), Framing::Portrait));
    EXPECT_TRUE(painter.painted(lookNumber(300), Framing::Portrait));
    EXPECT_FALSE(painter.painted(often, Framing::WholeFigure));
}

TEST(FigurePainterTest, OnePlayersThousandsOfNewLooksPushOutNoOtherPlayersPicture) {
    const auto content = ServerTest::options().contentDir;
    FigurePainter painter;
    // Forty players' portraits and whole figures, each asked for again after every few hundred new looks of one
    // player, far more than are remembered; a picture not remembered is painted again, as the server does.
    constexpr int kOthers = 40, kNewLooks = 2000, kThreads = 8, kBetweenAsks = 300;
    const auto askForOthers = [&] {
        int painted = 0;
        for (int other = 0; other < kOthers; ++other) {
            for (const Framing framing : {Framing::Portrait, Framing::WholeFigure}) {
                if (painter.painted(lookNumber(other), framing)) continue;
                ++painted;
                painter.paint(content, lookNumber(other), framing, player(other));
            }
        }
        return painted;
    };
    EXPECT_EQ(askForOthers(), 2 * kOthers);
    int paintedAgain = 0;
    std::atomic<int> next = 0;
    {
        std::vector<std::jthread> threads;
        for (int i = 0; i < kThreads; ++i) {
            threads.emplace_back([&] {
                for (int look = next++; look < kNewLooks; look = next++) {
                    painter.paint(content, lookNumber(1000 + look), Framing::Portrait, player(999));
                }
            });
        }
        for (int mark = kBetweenAsks; mark < kNewLooks; mark += kBetweenAsks) {
            while (next < mark) std::this_thread::yield();
            paintedAgain += askForOthers();
        }
    }
    paintedAgain += askForOthers();
    EXPECT_EQ(paintedAgain, 0);
    // The new looks fill what is left, and no more.
    int own = 0;
    for (int look = 0; look < kNewLooks; ++look) {
        own += painter.painted(lookNumber(1000 + look), Framing::Portrait).has_value();
    }
    EXPECT_EQ(own, static_cast<int>(FigurePainter::kRemembered) - 2 * kOthers);
}

TEST(FigurePainterTest, WhenFullWhoeverIsShownInMostPicturesForgetsTheOneAskedForLeastLately) {
    const auto content = ServerTest::options().contentDir;
    struct Ask {
        int player, look;
    };
    struct Case {
        const char* name;
        std::vector<Ask> asks;
        std::vector<int> forgotten;
    };
    // Room for four; each look is a portrait of the player beside it.
    const Case cases[] = {
        {"among equals, the least lately asked", {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {1, 1}, {5, 5}}, {2}},
        {"the newcomer's own first among equals", {{2, 1}, {1, 2}, {2, 3}, {1, 4}, {1, 2}, {1, 5}}, {4}},
        {"whoever has most gives way", {{2, 4}, {1, 1}, {1, 2}, {1, 3}, {3, 5}}, {1}},
        {"two floods share the room", {{1, 1}, {2, 2}, {1, 3}, {2, 4}, {1, 5}, {2, 6}, {1, 7}, {2, 8}}, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        FigurePainter painter(4);
        for (const Ask& ask : c.asks)
            painter.paint(content, lookNumber(ask.look), Framing::Portrait, player(ask.player));
        for (const Ask& ask : c.asks) {
            const bool forgotten = std::ranges::find(c.forgotten, ask.look) != c.forgotten.end();
            EXPECT_EQ(painter.painted(lookNumber(ask.look), Framing::Portrait).has_value(), !forgotten)
                << c.name << ": look " << ask.look;
        }
    }
}

} // namespace
} // namespace grelo::server
