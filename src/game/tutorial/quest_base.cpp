#include "game/tutorial/quest_base.h"

#include "engine/scene/world.h"
#include "game/couple/couple_level_up_show.h"
#include "game/couple/marriage_level_up_pop.h"
#include "game/data/app_game_data.h"
#include "game/levels/field_level_show.h"
#include "game/levels/level_up_show.h"
#include "game/levels/status_divide.h"
#include "game/menu/short_menu_func.h"
#include "game/notices/help_detail.h"
#include "game/tutorial/quest_main.h"
#include "game/ui/sound_player.h"

namespace grelo {

void QuestBase::onStart() {
    AppFunc::getGameData().m_naviKind = NaviKind::Quest;
    Scroller& list = openScene("parts_079");
    // The help page and the marriage-hunting level-up stand on their own, outside the list's view.
    Node& scene = world().scene();
    helpDetail = scene.spawn<HelpDetail>("HelpDetail");
    questMain = GUI.add<QuestMain>("QuestMain", list, sideColumn, bind(&QuestBase::setLevelUpShow), helpDetail);

    statusDivide = node().spawn<StatusDivide>("StatusDivide", Action());
    Node& gui = GUI.node();
    shows_.levelUpShow = gui.spawn<LevelUpShow>("LevelUpShow", *statusDivide);
    shows_.coupleLevelUpShow = gui.spawn<CoupleLevelUpShow>("CoupleLevelUpShow");
    // No reply that the list sends raises the resort's level or a field level, and there is no farm here to fly
    // over; the two shows stand by hidden.
    resortLevelUpShow = gui.spawn<CoupleLevelUpShow>("ResortLevelUpShow", FarmType::Resort);
    fieldLevelShow = gui.spawn<FieldLevelShow>("FieldLevelShow", FarmType::Single, nullptr);
    checkShow = gui.spawn<CheckFarmShow>("CheckFarmShow", *this);
    shows_.marriageLevelUpPop = scene.spawn<MarriageLevelUpPop>("MarriageLevelUpPop");
    questMain->fetch();
}

void QuestBase::setLevelUpShow(QuestReward reward) {
    checkShow->setClear();
    if (reward.levelUp) checkShow->armLevelUp();
    if (reward.coupleLevelUp) checkShow->armCoupleLevelUp();
    start(playShows());
}

Task QuestBase::playShows() {
    Node& shield = GUI.touchArea("showShield", GUI.box()).node();
    co_await checkShow->checkFarmShow();
    shield.destroy();
    ShortMenuFunc::setShortMenuActive(true, ShortMenuFunc::Target::WholeView);
    playBGM("marriage");
    questMain->fetch();
}

} // namespace grelo
