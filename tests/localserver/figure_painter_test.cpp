#include "localserver/modules/figure_painter.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

/// A look of one part whose picture is nowhere, which paints a clear ground at once.
wear::Look lookNumber(int number) {
    return {.parts = {{.part = "body", .picture = fmt::format("nowhere_{}", number)}}};
}

TEST(FigurePainterTest, ALookAskedForAllTheTimeIsRememberedBesideHundredsOfNewOnes) {
    const auto content = ServerTest::options().contentDir;
    FigurePainter painter;
    const wear::Look often = lookNumber(0);
    EXPECT_FALSE(painter.painted(often, Framing::Portrait));
    const std::string picture = painter.paint(content, often, Framing::Portrait);
    ASSERT_TRUE(picture.starts_with("\x89PNG"));
    for (int number = 1; number <= 300; ++number) {
        painter.paint(content, lookNumber(number), Framing::Portrait);
        EXPECT_EQ(painter.painted(often, Framing::Portrait), picture) << number;
    }
    // The new looks asked for least lately are the ones forgotten; the latest are still there.
    EXPECT_FALSE(painter.painted(lookNumber(1), Framing::Portrait));
    EXPECT_TRUE(painter.painted(lookNumber(300), Framing::Portrait));
    EXPECT_FALSE(painter.painted(often, Framing::WholeFigure));
}

} // namespace
} // namespace grelo::server
