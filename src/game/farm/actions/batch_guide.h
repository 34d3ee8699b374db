#pragma once

#include "game/ui/kit/view.h"

namespace grelo {

class MainFarmBase;

/// The arrows of the beginner quests: one circles over the farm until enough cells are marked, and then one points
/// at the OK button.
class BatchGuide final : public Component {
public:
    BatchGuide(const View& view, MainFarmBase& farm, const Widget& endBtn);

    /// Starts guiding, if the open quest step is about a batch.
    void begin();
    void end();

private:
    void onStep() override;
    void tutoCursorMove();

    MainFarmBase& farm_;
    Handle<GUI3DTextureBase> tutoCursor;
    Handle<Node> tutoCursorActionFinish;
    bool tutoCursorMoveFlg = false;
    /// Degrees.
    float circleDir = 90;
};

/// Whether the open quest step is about sowing.
bool isSowingLesson();

/// The bobbing arrow, pointing up and left at these fractions of a widget.
Node& pointAt(const View& view, const Widget& target, Vec2 place);

} // namespace grelo
