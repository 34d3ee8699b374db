#include "drive/inspect.h"
#include "engine/scene/node.h"
#include "game/ui/kit/scroller.h"
#include "support/game_test.h"

namespace grelo {
namespace {

class ListBarsTest : public GameTest {};

// The lists of the notice box, the help and the quests, the banners and the notification switches rest their bar's
// centre on the window's upper right corner, and take it down to the lower right one at the end.
TEST_F(ListBarsTest, EachListRestsItsBarOnTheWindowsUpperRightCorner) {
    struct Case {
        const char* where;
        const char* steps;
        const char* list;
    };
    const Case cases[] = {
        {"the notice box", "scene Notice\nwait scene Notice\nwait idle", "Base/List"},
        {"the help", "scene Help\nwait scene Help\nwait idle", "HelpBase/List"},
        {"the quests", "scene Quest\nwait scene Quest\nwait idle", "QuestBase/List"},
        {"the banners", "tap menuBtn\ntap snsBtn\nwait idle", "BannerListWindow/List"},
        {"the help pop-up", "include common/settings.steps\ntap ShortMenuSetting/helpBtn\nwait idle",
         "HelpMainPopup/List"},
        {"the notification switches", "include common/settings.steps\ntap pushBtn\nwait idle",
         "PushNotificationPopup/List"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.where);
        launch();
        play("player veteran\ninclude common/farm.steps");
        play(each.steps);
        const std::vector<Node*> found = drive::findNodes(each.list);
        ASSERT_FALSE(found.empty());
        Scroller& list = *found.front()->get<Scroller>();
        const Node* bar = found.front()->FindDeep("scrollBarList");
        ASSERT_NE(bar, nullptr);
        const Rect area = list.content().box();
        EXPECT_FLOAT_EQ(bar->position.x, area.xMax());
        EXPECT_FLOAT_EQ(bar->position.y, area.yMax());
        if (list.maxOffset() > 0) {
            list.scrollToEnd();
            EXPECT_FLOAT_EQ(bar->position.y, area.y);
        }
    }
}

} // namespace
} // namespace grelo
