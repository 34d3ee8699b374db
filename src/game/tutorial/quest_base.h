#pragma once

#include "game/levels/check_farm_show.h"
#include "game/menu/list_scene.h"
#include "game/tutorial/quest_rules.h"

namespace grelo {

class FieldLevelShow;
class HelpDetail;
class QuestMain;
class StatusDivide;

/// The root of the scene "Quest": the quest list, the help page that a quest opens, and the level-up shows that a
/// finished quest can bring, which play through the same queue as on the farm.
class QuestBase final : public ListScene, public CheckFarmShow::Stage {
public:
    const LevelShows& levelShows() const override { return shows_; }

private:
    void onStart() override;
    void setLevelUpShow(QuestReward reward);
    Task playShows();

    Handle<QuestMain> questMain;
    Handle<StatusDivide> statusDivide;
    LevelShows shows_;
    Handle<CoupleLevelUpShow> resortLevelUpShow;
    Handle<FieldLevelShow> fieldLevelShow;
    Handle<CheckFarmShow> checkShow;
    Handle<HelpDetail> helpDetail;
};

} // namespace grelo
