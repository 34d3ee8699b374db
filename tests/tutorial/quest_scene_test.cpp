#include "engine/scene/world.h"
#include "game/couple/couple_level_up_show.h"
#include "game/data/app_user_data.h"
#include "support/game_test.h"

namespace grelo {
namespace {

using QuestSceneTest = GameTest;

// Beside the player's and the couple's, the quest list keeps the resort's level-up show and the field level show
// hidden at hand; the resort's tells the resort's own level, not the couple farm's.
TEST_F(QuestSceneTest, TheResortsLevelUpShowStandsByAndTellsTheResortsLevel) {
    launch();
    play("player married\ninclude common/farm.steps\ntap FarmUpGUI/quest\nwait scene Quest\nwait idle");
    Node& scene = world().scene();
    for (const char* name : {"LevelUpShow", "CoupleLevelUpShow", "ResortLevelUpShow", "FieldLevelShow"}) {
        const Node* show = scene.FindDeep(name, true);
        ASSERT_NE(show, nullptr) << name;
        EXPECT_FALSE(show->activeSelf()) << name;
    }

    AppUserData& user = AppFunc::getUserData();
    user.m_farmCouple.level = 3;
    user.m_farmResort.level = 7;
    user.m_farmResort.nextFarmPtLevel = 9;
    scene.FindDeep("ResortLevelUpShow", true)->get<CoupleLevelUpShow>()->open();
    play("expect text 度假農場等級升到7級了！\nexpect text 度假農場等級達到9級時");
}

} // namespace
} // namespace grelo
