#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "support/game_test.h"

namespace grelo {
namespace {

class WarehouseLesson : public GameTest {
protected:
    void SetUp() override {
        launch();
        play("player farmer\ninclude common/farm.steps");
        // The gacha lesson's last step, which ends in the gift box with what the draw gave.
        AppGameData& game = AppFunc::getGameData();
        game.m_tutorialKindId = TutorialQuestKind::Gacha;
        game.m_tutorialGacha = TutorialGacha::Finish;
        play(R"(server patch present.list {"list":[{"idx":90,"item_kind":2,"item_id":101,"item_num":1,"text":""}]}
tap menuBtn
tap MENU/giftBtn
wait scene myHome
wait idle
expect node myHomeWarehouse/tutoCursor)");
    }
};

// Both filters point at their OK; the gift filter hides the gift box's own arrow, and Cancel brings it back.
TEST_F(WarehouseLesson, TheFiltersPointAtTheirOkAndCancelGivesTheArrowBack) {
    play(R"(tap filGiftBtn
wait node myHomeWarehouseGiftFilter/noBtn
expect node myHomeWarehouseGiftFilter/tutorialCursor
expect no node myHomeWarehouse/tutoCursor
tap myHomeWarehouseGiftFilter/noBtn
wait idle
expect node myHomeWarehouse/tutoCursor
tap tab2
wait sent user.get_item id=4
wait idle
tap filAvatarBtn
wait node myHomeWarehouseAvatarFilter/noBtn
expect node myHomeWarehouseAvatarFilter/tutorialCursor)");
}

} // namespace
} // namespace grelo
