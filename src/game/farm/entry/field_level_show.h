#pragma once

#include "game/data/kinds.h"
#include "game/ui/kit/level_show.h"

namespace grelo {

class BackLand;
class FarmCamera;

/// Presents a new field level: the camera flies to the new land, which appears under a cloud of smoke.
class FieldLevelShow final : public LevelShow {
public:
    FieldLevelShow(FarmType kind, FarmCamera& camera, BackLand& backLand);

    /// `level` counts from 0. Ends when the window has closed.
    Task StartShow(int level);

    /// Where a level's new land lies, in fractions of the ground. Levels beyond the table count as its last.
    static Vec2 cameraTarget(FarmType kind, int level);

private:
    void InitView(const View& view) override;
    Task FieldAddShow();
    void onSmokeFrame(int frame);
    void OnYes();

    FarmType kind_;
    FarmCamera& camera_;
    BackLand& backLand_;
    int fieldLevel = 0;
    /// The ground has been redrawn.
    bool changeFlag = false;
    /// Where the camera stood before the show.
    Vec2 cameraPos{};
};

} // namespace grelo
