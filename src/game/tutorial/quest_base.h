#pragma once

#include "game/menu/list_scene.h"
#include "game/tutorial/quest_rules.h"

namespace grelo {

class CoupleLevelUpShow;
class LevelUpShow;
class QuestMain;

/// The root of the scene "Quest": the quest list, and the level-up shows that a finished quest can bring.
class QuestBase final : public ListScene {
private:
    void onStart() override;
    void setLevelUpShow(QuestReward reward);
    Task playShows(QuestReward reward);

    Handle<QuestMain> questMain;
    Handle<LevelUpShow> levelUpShow;
    Handle<CoupleLevelUpShow> coupleLevelUpShow;
};

} // namespace grelo
