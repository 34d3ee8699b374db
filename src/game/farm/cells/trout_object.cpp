/*
 * Keeps a few state values and rebuilds the marker's pictures from them. The setters call redraw()
 * only when their value really changes, and redraw() drops the old view and makes a new one if the
 * marker is to be seen. A running level-up effect counts as a reason to be seen, even while
 * activeView() is off. The end of the effect leads back through levelUpAnimationClear() to the
 * plain state.
 */
#include "game/farm/cells/trout_object.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/anim/animation_player.h"
#include "engine/gfx/pictures.h"
#include "engine/gfx/sprite.h"
#include "game/core/define_farm.h"
#include "game/farm/cells/farm_layout.h"

namespace grelo {
namespace {

// Our digit pictures are sized for windows; on a cell they need more to be read.
constexpr float digitScale = 7 * AppDefine::FARM_MY_WIDTH_RATIO;

} // namespace

TroutObject::TroutObject(float fieldAdjustRatio) : ratio_(fieldAdjustRatio) {
    node().setActive(false);
}

void TroutObject::setLevel(int level) {
    if (std::exchange(level_, level) != level) redraw();
}

void TroutObject::setTroutEmptyFlag(bool isEmpty) {
    if (std::exchange(empty_, isEmpty) != isEmpty) redraw();
}

void TroutObject::activeView(bool isActive) {
    if (std::exchange(viewed_, isActive) != isActive) redraw();
}

void TroutObject::levelUpShowStart() {
    // A new level-up may start while the previous effect is still playing.
    destroy(anima_);
    anima_ = AnimationPlayer::instantiate(animations().load("Animation/effect/PrefabAnimation/Lvup"), node());
    anima_->node().scale = Vec2(ratio_);
    anima_->node().position.z = AppDefine::FARM_DEPTH_TROUT_LEVEL - AppDefine::FARM_DEPTH_SIDE;
    anima_->play(0, 1);
    anima_->onEnd = bind(&TroutObject::levelUpAnimationClear);
    // Comes after anima_ is set, because redraw() reads it to switch the node on and to choose the
    // highlighted digits.
    redraw();
}

void TroutObject::levelUpAnimationClear() {
    if (!anima_) return;
    // The effect goes before the redraw, which then returns to plain digits or hides the node if
    // it is not being viewed.
    destroy(anima_);
    redraw();
}

void TroutObject::redraw() {
    destroy(view_);
    node().setActive(viewed_ || anima_);
    if (!node().activeSelf()) return;
    view_ = node().addChild("view");
    if (empty_) {
        const Vec2 cell = Vec2(FarmLayout::fieldWidth, FarmLayout::fieldHeight) * ratio_;
        view_->spawn<Sprite>("effect", pictures().get("Image/effect/tex/grid"), cell).node().position.z =
            AppDefine::FARM_DEPTH_TROUT_GRID;
    }
    drawLevel();
}

void TroutObject::drawLevel() {
    Node& row = view_->addChild("level");
    float width = 0;
    const auto append = [&](const char* name, std::string_view path) {
        Sprite& sprite = row.spawn<Sprite>(name, pictures().get(path));
        sprite.pivot = {0, 1};
        sprite.node().position.x = width;
        width += sprite.size.x;
    };
    append("levelObj", "Image/GUI/Font/num_000_12");
    // Gives three digits for whatever level: 7 becomes 007, 1234 becomes 234, and a negative one
    // 000.
    for (const char digit : fmt::format("{:03}", std::max(level_, 0) % 1000)) {
        append("number", fmt::format("Image/GUI/Font/num_00{}_0{}", anima_ ? 1 : 0, digit));
    }
    row.scale = Vec2(digitScale);
    // width was summed from unscaled pictures, so it is scaled here before half of it is used to
    // centre the row.
    row.position = {-width * digitScale / 2, 0, AppDefine::FARM_DEPTH_TROUT_LEVEL};
}

} // namespace grelo
