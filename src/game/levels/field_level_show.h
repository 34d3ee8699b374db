#pragma once

#include "game/data/kinds.h"
#include "game/ui/kit/level_show.h"

namespace grelo {

/// Presents a new field level: the camera flies to the new land, which appears under a cloud of smoke.
class FieldLevelShow final : public LevelShow {
public:
    /// What the show asks of the farm under it.
    class Ground {
    public:
        /// The point of the land at fractions of it.
        virtual Vec2 landPoint(Vec2 fraction) const = 0;
        /// Brings the farm's layers after the eye, which the show has moved.
        virtual void followEye() = 0;
        virtual void changeFieldLevel(int level) = 0;
        /// The zoom and the place of the camera that the display mode and the new level allow.
        virtual void resetCamera() = 0;

    protected:
        ~Ground() = default;
    };

    /// A scene without a farm, such as the quest list, gives no ground; its show names the new level only.
    FieldLevelShow(FarmType kind, Ground* ground);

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
    Ground* ground_;
    int fieldLevel = 0;
    /// The ground has been redrawn.
    bool changeFlag = false;
    /// Where the camera stood before the show.
    Vec2 cameraPos{};
};

} // namespace grelo
