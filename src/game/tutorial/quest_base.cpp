#include "game/tutorial/quest_base.h"

#include "game/couple/couple_level_up_show.h"
#include "game/data/app_game_data.h"
#include "game/levels/level_up_show.h"
#include "game/levels/status_divide.h"
#include "game/menu/short_menu_func.h"
#include "game/tutorial/quest_main.h"
#include "game/ui/sound_player.h"

namespace grelo {

void QuestBase::onStart() {
    AppFunc::getGameData().m_naviKind = NaviKind::Quest;
    Scroller& list = openScene("parts_079");
    questMain = GUI.add<QuestMain>("QuestMain", list, sideColumn, bind(&QuestBase::setLevelUpShow));

    auto& statusDivide = node().spawn<StatusDivide>("StatusDivide", Action());
    levelUpShow = node().spawn<LevelUpShow>("LevelUpShow", statusDivide);
    coupleLevelUpShow = node().spawn<CoupleLevelUpShow>("CoupleLevelUpShow");
    questMain->fetch();
}

void QuestBase::setLevelUpShow(QuestReward reward) {
    start(playShows(reward));
}

Task QuestBase::playShows(QuestReward reward) {
    Node& shield = GUI.touchArea("showShield", GUI.box()).node();
    if (reward.levelUp) co_await levelUpShow->StartShow();
    if (reward.coupleLevelUp) co_await coupleLevelUpShow->StartShow();
    shield.destroy();
    ShortMenuFunc::setShortMenuActive(true, ShortMenuFunc::Target::WholeView);
    playBGM("marriage");
    questMain->fetch();
}

} // namespace grelo
