#pragma once

#include "engine/scene/component.h"

namespace grelo {

/// Pulses the opacity of its node's sprite or label while `alphaUpdate` is set.
class Blink final : public Component {
public:
    struct Style {
        /// A whole pulse is 360 degrees.
        int degreesPerFrame = 0;
        /// With `transAlpha` the pulse is up to `transMagni` steps faster while the node is faint.
        bool transAlpha = false;
        float transMagni = 1;
        float minAlpha = 0;
    };

    static constexpr Style attention{3, true, 10, 0};
    static constexpr Style scrollMark{15, false, 100, 0};
    static constexpr Style startButton{6, false, 1, 0};

    Blink() = default;
    /// Starts pulsing at once.
    explicit Blink(Style style) : alphaUpdate(true), style_(style) {}

    void init(int cnt, bool trans, float magni, float minA) { style_ = {cnt, trans, magni, minA}; }
    /// Makes the node opaque, at the start of a pulse.
    void resetAlpha();

    /// Clearing it stops the pulse where it is.
    bool alphaUpdate = false;

private:
    void onStep() override;
    void setAlpha(float alpha);

    Style style_;
    int alphaCnt_ = 0;
};

} // namespace grelo
