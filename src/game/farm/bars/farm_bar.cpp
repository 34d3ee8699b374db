/*
 * Raises, slides in and hides a bar, and wraps its buttons' pushes. `Rise` rebuilds the view only
 * when the bar was down, but ends in `refresh` either way, so `refresh` can count on what
 * `InitView` built. `Hide` stops the slide and puts the node back at its place.
 */
#include "game/farm/bars/farm_bar.h"

#include "game/core/layers.h"
#include "game/farm/cells/farm_cells.h"
#include "game/farm/controller/main_farm_base.h"
#include "game/ui/app_manager.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

constexpr float barDepth = -3;
/// Units a frame.
constexpr float slideStep = 200;

} // namespace

FarmBar::FarmBar(MainFarmBase& farm, Vec2 slideFrom) : parentFarm(farm), slideFrom_(slideFrom) {
    node().layer = LayerName::GUI;
    node().position.z = barDepth;
    node().setActive(false);
}

void FarmBar::Rise() {
    if (!std::exchange(up_, true)) {
        slide_.stop();
        node().destroyChildren();
        node().moveTo({0, 0});
        node().setActive(true);
        InitView(View(node()));
        slide_ = start(slideIn());
    }
    refresh();
}

void FarmBar::Hide() {
    up_ = false;
    slide_.stop();
    node().moveTo({0, 0});
    node().setActive(false);
}

GUI3DTextureBase& FarmBar::barButton(const View& view, std::string name, std::string_view picture, Action action) {
    return view.button(std::move(name), picture, bind(&FarmBar::push, std::move(action)));
}

void FarmBar::push(const Action& action) {
    // A push under the load mask is dropped before the marks, the sound and the action.
    if (appManager().isActiveLoadMask()) return;
    parentFarm.cells.troutLevelUpAnimationClear();
    playSE("tap");
    action();
}

Task FarmBar::slideIn() {
    const float distance = glm::length(slideFrom_);
    // An offset of 110 shows for one frame, as 110 - 200 is below zero, and the next frame is at
    // home. A zero offset skips the loop and with it the division.
    for (float left = distance; left > 0; left -= slideStep) {
        node().moveTo(slideFrom_ * (left / distance));
        co_await nextFrame();
    }
    node().moveTo({0, 0});
}

} // namespace grelo
