#pragma once

#include <string>

#include "engine/scene/component.h"

namespace grelo {

class Label;
class Sprite;

/// The bird in the upper right corner that tells a random tip while the player waits.
class Tips final : public Component {
public:
    static constexpr int LOAD_DELETE_TIPS_ACTIVE_INTERVAL_COUNT = 60;

    /// One tip follows another for as long as the node `wait` is shown.
    explicit Tips(Node& wait);

    /// Does nothing while a tip is shown, or when the player has switched tips off.
    void viewTips();
    void clearTips();
    /// Fits the bird and the bubble to the design rectangle and the text.
    void layOut();

private:
    void onStep() override;

    Node& wait_;
    Sprite& birdIcon_;
    Sprite& bubble_;
    Label& tipsObj_;
    int tipsActiveCnt_ = 0;
};

} // namespace grelo
