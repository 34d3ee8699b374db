#include "game/notices/links.h"

#include "game/menu/side_buttons.h"
#include "support/game_test.h"

namespace grelo {
namespace {

using LinksTest = GameTest;

TEST_F(LinksTest, AGachaIsChosenBySex) {
    EXPECT_EQ(chooseGacha("12, 5", SexEnum::Man), 5);
    EXPECT_EQ(chooseGacha("12, 5", SexEnum::Woman), 12);
    EXPECT_EQ(chooseGacha("12, 5", SexEnum::None), std::nullopt);
    EXPECT_EQ(chooseGacha("7\n", SexEnum::Woman), 7);
    EXPECT_EQ(chooseGacha("a,b", SexEnum::Man), -1);
    EXPECT_EQ(chooseGacha("", SexEnum::Man), -1);
}

TEST_F(LinksTest, TheSupportQueryIsEscapedAsOnePiece) {
    launchEmpty();
    const std::string address = supportAddress(12345, "A n&禾");
    EXPECT_EQ(address.substr(address.find('?')), "?pid%3d12345%26pname%3dA+n%26%e7%a6%be%26gamever%3d137");
}

} // namespace
} // namespace grelo
