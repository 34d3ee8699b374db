#pragma once

#include "engine/scene/node.h"

namespace grelo {

class AnimationPlayer;

/// The marker of one cell's land level, with an outline while the cell is empty. It holds no pictures while hidden.
class TroutObject final : public Component {
public:
    explicit TroutObject(float fieldAdjustRatio);

    void setLevel(int level);
    void setTroutEmptyFlag(bool isEmpty);
    bool troutEmptyFlag() const { return empty_; }
    void activeView(bool isActive);

    /// Shows the marker, with highlighted digits, for as long as the effect plays.
    void levelUpShowStart();
    void levelUpAnimationClear();

private:
    void redraw();
    void drawLevel();

    float ratio_;
    int level_ = 0;
    bool empty_ = false;
    bool viewed_ = false;
    Handle<Node> view_;
    Handle<AnimationPlayer> anima_;
};

} // namespace grelo
