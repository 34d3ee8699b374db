#include <gtest/gtest.h>

#include "engine/scene/world.h"
#include "farm/farm_screen.h"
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

} // namespace
} // namespace grelo
