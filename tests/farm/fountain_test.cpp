#include <gtest/gtest.h>

#include "drive/inspect.h"
#include "engine/scene/world.h"
#include "farm/farm_screen.h"
#include "game/core/screen_geometry.h"
#include "game/core/text.h"
#include "game/farm/house/fountain_popups.h"
#include "game/ui/widgets/text_widget.h"

namespace grelo {
namespace {

using FountainTest = FarmScreenTest;

// On a stranger's farm the coin is offered for friendship while the friend list has room, and the list counts as
// full once it has none. Before a friend screen has told the counts, the list is not called full.
TEST_F(FountainTest, AStrangersFountainOffersFriendshipUntilTheListIsFull) {
    enterFarm();
    visit(FarmType::Friend, 55);
    ASSERT_FALSE(farm().isFriend);
    struct Case {
        FriendStatus friends;
        const char* button;
        bool full;
    };
    const Case cases[] = {
        {{.friend_num = 24, .friend_pow = 20, .friend_cap = 5}, "FountainConfirm/friendBtn", false},
        {{.friend_num = 25, .friend_pow = 20, .friend_cap = 5}, "FountainConfirm/marriageBtn", true},
        {{.friend_num = 30, .friend_pow = 20, .friend_cap = 5}, "FountainConfirm/marriageBtn", true},
        {{}, "FountainConfirm/friendBtn", false},
    };
    for (const Case& each : cases) {
        user().m_friendStatus = each.friends;
        play("tap fixedCollider_387\nwait idle");
        const std::string text = farm().fountainConfirm->node().FindDeep("explainText")->get<GUI3DTextBase>()->text();
        const std::string refusal = T::_("FountainConfirm#423");
        if (each.full) {
            EXPECT_TRUE(text.ends_with("\n\n" + refusal)) << text;
            EXPECT_FALSE(text.starts_with("\n")) << text;
        } else {
            EXPECT_TRUE(text.starts_with("\n") && !text.starts_with("\n\n")) << text;
            EXPECT_EQ(text.find(refusal), std::string::npos) << text;
        }
        play(fmt::format("expect node {}\nshot fountain-offer-{}\ntap FountainConfirm/endBtn\nwait idle", each.button,
                         each.full ? "full" : "room"));
    }
}

// A player who has opened no friend screen yet still gets to ask the fountain's owner, and the request reaches the
// server, which knows the counts.
TEST_F(FountainTest, AFriendRequestGoesOutBeforeAnyFriendScreenHasTold) {
    enterFarm();
    visit(FarmType::Friend, 55);
    ASSERT_EQ(user().m_friendStatus.friend_pow + user().m_friendStatus.friend_cap, 0);
    play(
        "tap fixedCollider_387\nwait idle\ntap FountainConfirm/friendBtn\nwait idle\ntap FriendApply/yesBtn\n"
        "expect sent friend.request tuid=55\nwait idle");
}

// Both windows stand at 0.525 of the screen's height. The rows from the coin up are measured from the window, and
// what lies below from a box of the window's size centred on the screen, so that part stands 16 units lower.
TEST_F(FountainTest, WhatLiesBelowTheCoinIsPlacedFromTheScreensCentre) {
    enterFarm();
    // Design units from the top left, y down, as in a shot at 1136 x 640.
    const auto placed = [](const std::string& path, Vec2 at) {
        const Node& node = *drive::findNodes(path).at(0);
        const Rect box = node.parent()->worldTransform().apply(node.get<Widget>()->bounds());
        const Rect design = screenGeometry().designRect();
        const Vec2 point = box.at(at);
        return Vec2(point.x - design.x, design.yMax() - point.y);
    };
    struct Place {
        const char* path;
        Vec2 at, expected;
    };
    const auto expectPlaces = [&](std::initializer_list<Place> places) {
        for (const Place& each : places) {
            const Vec2 point = placed(each.path, each.at);
            EXPECT_NEAR(point.x, each.expected.x, 0.05f) << each.path;
            EXPECT_NEAR(point.y, each.expected.y, 0.05f) << each.path;
        }
    };
    constexpr Vec2 centre{0.5f, 0.5f}, top{0.5f, 1};

    play("tap fixedCollider_387\ntap ActionMenuObj/ecplanationFountainBtn\nwait idle");
    // 0.8 x 0.8 of the screen: 512 high.
    expectPlaces({{"EcplanationFountainPopup/itemName", top, {568, 560 - 0.95f * 512}},
                  {"EcplanationFountainPopup/endBtn", centre, {568, 576 - 0.145f * 512}}});
    play(
        "tap EcplanationFountainPopup/endBtn\ntap ActionMenuObj/cell0\ntap DetailWindow/yesBtn\nwait idle\n"
        "tap fixedCollider_387\ntap FarmActionView/coinButton\nwait idle\nexpect node FountainConfirm/yesBtn");
    // 0.52289 x 0.90591 of the screen.
    const float width = 0.52289f * 1136, height = 0.90591f * 640;
    const float windowBottom = 304 + height / 2, boxBottom = 320 + height / 2, left = 568 - width / 2;
    expectPlaces({{"FountainConfirm/itemName", top, {568, windowBottom - 0.95f * height}},
                  {"FountainConfirm/explainText", top, {568, boxBottom - 0.55f * height}},
                  {"FountainConfirm/noBtn", centre, {left + 0.25f * width, boxBottom - 0.145f * height}},
                  {"FountainConfirm/yesBtn", centre, {left + 0.75f * width, boxBottom - 0.145f * height}}});
    EXPECT_NEAR(placed("FountainConfirm/yesBtn", centre).y, 525.8f, 0.05f);
}

} // namespace
} // namespace grelo
