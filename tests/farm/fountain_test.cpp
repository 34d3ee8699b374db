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
// full once it has none, even before a friend screen has told its counts.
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
        {{}, "FountainConfirm/marriageBtn", true},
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

} // namespace
} // namespace grelo
