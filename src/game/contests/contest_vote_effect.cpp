/*
 * Runs a one-shot animation under its own node: play() creates it, onStep() watches for its end,
 * and Hide() destroys it and switches the node off.
 */
#include "game/contests/contest_vote_effect.h"

#include "game/core/anim_control.h"
#include "game/core/animation_paths.h"

namespace grelo {

ContestVoteEffect::ContestVoteEffect() {
    node().setActive(false);
}

void ContestVoteEffect::play(Vec3 place, int layer) {
    // Removes a burst that is still running, so two never overlap.
    Hide();
    node().setActive(true);
    yellEffect = AnimControl::InstantiateAnimation(PathDefine::ANIM_BONUS_GET, node());
    Node& effect = yellEffect->node();
    effect.name = "yellEffect";
    effect.scale *= 1.05f;
    effect.setWorldPosition(place - Vec3(0, 0, 0.1f));
    effect.SetLayerRecursively(layer);
    yellEffect->Play(0, 0, 0, 1);
}

void ContestVoteEffect::Hide() {
    destroy(yellEffect);
    node().setActive(false);
}

void ContestVoteEffect::onStep() {
    if (yellEffect && !yellEffect->isPlaying()) Hide();
}

} // namespace grelo
