#include <gtest/gtest.h>

#include "farm/farm_screen.h"
#include "game/core/screen_geometry.h"
#include "game/ui/widgets/texture_widget.h"

namespace grelo {
namespace {

using CoopBonusTest = FarmScreenTest;

// The list's header is three bars of their own colours at fixed places on the screen, and the window stands a little
// above the screen's middle.
TEST_F(CoopBonusTest, TheHeaderBarsAndTheWindowStandAtTheirPlaces) {
    enterFarm();
    play("tap fixedCollider_391\nwait node CoopPopUp/titleBonus\nwait idle");
    Node& popup = *world().scene().FindDeep("CoopPopUp");
    const Vec2 screen = screenGeometry().screenSize();
    const auto boundsOf = [&popup](const std::string& name) {
        Node* found = popup.FindDeep(name);
        EXPECT_NE(found, nullptr) << name;
        return found ? found->get<Widget>()->bounds() : Rect{};
    };
    const auto onScreen = [&screen](float x, float y) { return Vec2((x - 0.5f) * screen.x, (y - 0.5f) * screen.y); };

    struct Case {
        const char* bar;
        float x;
        std::uint32_t color;
    };
    for (const Case& c : {Case{"titleRank", 0.273f, 0xFE744A}, Case{"titleScore", 0.3685f, 0xC8E536},
                          Case{"titleBonus", 0.605f, 0xEDC8ED}}) {
        SCOPED_TRACE(c.bar);
        const Rect box = boundsOf(c.bar);
        EXPECT_NEAR(box.centre().x, onScreen(c.x, 0.775f).x, 0.01f);
        EXPECT_NEAR(box.centre().y, onScreen(c.x, 0.775f).y, 0.01f);
        const Color tint = popup.FindDeep(c.bar)->get<GUI3DTextureBase>()->sprite().color;
        const Color expected = Color::fromHex(c.color);
        EXPECT_EQ(std::tie(tint.r, tint.g, tint.b), std::tie(expected.r, expected.g, expected.b));
    }

    // The buttons at the foot stand a tenth of the window's height above its lower edge.
    const Rect close = boundsOf("noBtn");
    const float height = 0.93f * screen.y;
    EXPECT_NEAR(close.centre().y + 0.4f * height, onScreen(0.5f, 0.53f).y, 0.01f);
}

} // namespace
} // namespace grelo
