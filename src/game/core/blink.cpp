/*
 * Moves a node's opacity along a cosine, one step of the angle per frame, and writes it to the
 * Drawable if there is one.
 */
#include "game/core/blink.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/gfx/drawable.h"
#include "engine/scene/node.h"

namespace grelo {

void Blink::resetAlpha() {
    alphaCnt_ = 0;
    setAlpha(1);
}

void Blink::onStep() {
    if (!alphaUpdate) return;
    const float floor = std::clamp(style_.minAlpha, 0.0f, 1.0f);
    // This is 1 at 0 degrees and 0 at 180; with a minAlpha of 0.2 the faintest alpha is 0.2 and
    // the middle one 0.6.
    const auto wave = static_cast<float>(0.5 * std::cos(alphaCnt_ * std::numbers::pi / 180) + 0.5);
    const float alpha = floor + (1 - floor) * wave;

    int step = style_.degreesPerFrame;
    if (style_.transAlpha) {
        // At alpha 0, with 3 degrees and a transMagni of 10, this adds 30 and the step is 33.
        step += static_cast<int>((style_.transMagni - alpha * style_.transMagni) * static_cast<float>(step));
    }
    alphaCnt_ = alphaCnt_ + step <= 360 ? alphaCnt_ + step : 0;
    setAlpha(alpha);
}

void Blink::setAlpha(float alpha) {
    if (auto* drawable = node().get<Drawable>()) drawable->color.a = alpha;
}

} // namespace grelo
