/*
 * Presents a new field level by moving the main camera over the farm. StartShow remembers the
 * level and the camera's place, plays the level-up animation, flies to the new land if there is a
 * ground, and then plays the smoke. A frame callback redraws the land during the smoke, and OnYes
 * hides the window and puts the camera back.
 */
#include "game/levels/field_level_show.h"

#include <algorithm>
#include <span>

#include "game/core/animation_paths.h"
#include "game/core/main_camera.h"
#include "game/core/text.h"
#include "game/data/farm_limits.h"
#include "game/menu/short_menu_func.h"
#include "game/ui/kit/until_closed.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

constexpr double flightSeconds = 1;
/// The smoke is thickest here.
constexpr int changeFrame = 19;

// Indexed by level, from 0 to 29. From level 21 on the x fractions pass 1, so landPoint has to
// accept points beyond the full width.
constexpr Vec2 ownFarmCameraPosS[] = {
    {0, 0},         {0.20f, 0.37f}, {0.11f, 0.34f}, {0.22f, 0.30f}, {0.25f, 0.42f}, {0.30f, 0.28f},
    {0.33f, 0.43f}, {0.37f, 0.26f}, {0.43f, 0.44f}, {0.48f, 0.26f}, {0.53f, 0.44f}, {0.58f, 0.26f},
    {0.63f, 0.44f}, {0.68f, 0.26f}, {0.74f, 0.44f}, {0.78f, 0.26f}, {0.82f, 0.44f}, {0.88f, 0.26f},
    {0.90f, 0.44f}, {0.98f, 0.26f}, {0.98f, 0.44f}, {1.08f, 0.26f}, {1.08f, 0.44f}, {1.18f, 0.26f},
    {1.18f, 0.44f}, {1.28f, 0.26f}, {1.28f, 0.44f}, {1.38f, 0.26f}, {1.38f, 0.44f}, {1.48f, 0.26f},
};

constexpr Vec2 coupleFarmCameraPosS[] = {
    {0, 0},         {0.50f, 0.60f}, {0.50f, 0.50f}, {0.50f, 0.44f}, {0.62f, 0.53f}, {0.37f, 0.53f}, {0.50f, 0.37f},
    {0.70f, 0.50f}, {0.30f, 0.50f}, {0.50f, 0.28f}, {0.30f, 0.41f}, {0.70f, 0.41f}, {0.32f, 0.30f}, {0.67f, 0.30f},
    {0.16f, 0.44f}, {0.83f, 0.44f}, {0.32f, 0.56f}, {0.68f, 0.56f}, {0.50f, 0.20f}, {0.50f, 0.14f}, {0.40f, 0.30f},
    {0.60f, 0.30f}, {0.30f, 0.40f}, {0.70f, 0.40f}, {0.20f, 0.50f}, {0.80f, 0.50f}, {0.40f, 0.14f}, {0.60f, 0.14f},
    {0.30f, 0.30f}, {0.70f, 0.30f}, {0.20f, 0.40f}, {0.80f, 0.40f}, {0.20f, 0.55f}, {0.80f, 0.55f},
};

constexpr Vec2 resortFarmCameraPosS[] = {
    {0, 0},         {0.50f, 0.60f}, {0.50f, 0.50f}, {0.50f, 0.44f}, {0.62f, 0.53f}, {0.37f, 0.53f},
    {0.50f, 0.37f}, {0.70f, 0.50f}, {0.30f, 0.50f}, {0.50f, 0.28f}, {0.30f, 0.41f}, {0.70f, 0.41f},
    {0.32f, 0.30f}, {0.67f, 0.30f}, {0.16f, 0.44f}, {0.83f, 0.44f}, {0.80f, 0.44f}, {0.80f, 0.26f},
};

Node& eye() {
    return MainCamera::GetMainCamera().node();
}

} // namespace

FieldLevelShow::FieldLevelShow(FarmType kind, Ground* ground) : LevelShow(0.47535f), kind_(kind), ground_(ground) {}

Vec2 FieldLevelShow::cameraTarget(FarmType kind, int level) {
    std::span<const Vec2> table = ownFarmCameraPosS;
    if (kind == FarmType::Couple) table = coupleFarmCameraPosS;
    if (kind == FarmType::Resort) table = resortFarmCameraPosS;
    // The size becomes an int so that the clamp compares signed values. On the player's own farm
    // level 40 becomes 29 and gives {1.48, 0.26}, while a negative level gives the first entry.
    return table[static_cast<std::size_t>(std::clamp(level, 0, static_cast<int>(table.size()) - 1))];
}

Task FieldLevelShow::StartShow(int level) {
    fieldLevel = level;
    // Taken before anything moves the eye: the flight starts here and OnYes returns here.
    cameraPos = eye().position;
    ShortMenuFunc::setShortMenuActive(false, ShortMenuFunc::Target::WholeView);
    co_await playAnimation(PathDefine::ANIM_LEVELUP);
    if (ground_) co_await FieldAddShow();

    stopBGM();
    // Reset for each run; otherwise a second show would never redraw the land.
    changeFlag = false;
    co_await playAnimation(PathDefine::ANIM_SMOKE, bind(&FieldLevelShow::onSmokeFrame));
    finishAnimations();
    co_await untilClosed(*this);
}

Task FieldLevelShow::FieldAddShow() {
    // The eye jumps to the target only so that its final position can be read back. No frame is
    // awaited before the loop moves it again, so the flight still begins at cameraPos.
    eye().moveTo(ground_->landPoint(cameraTarget(kind_, fieldLevel)));
    ground_->followEye();
    const Vec2 endPosition = eye().position;

    const double takeOff = world().time();
    for (float progress = 0; progress < 1;) {
        // Progress follows the clock, not the frame count: 0.5 seconds is halfway. The cap makes a
        // late frame, say at 1.02 seconds, land exactly on the end and finish the loop.
        progress = static_cast<float>(std::min((world().time() - takeOff) / flightSeconds, 1.0));
        eye().moveTo(glm::mix(cameraPos, endPosition, progress));
        ground_->followEye();
        co_await nextFrame();
    }
}

void FieldLevelShow::onSmokeFrame(int frame) {
    // The test is for frame 19 or later, so a skipped frame does no harm. Earlier frames return
    // before the exchange and leave the flag alone; the first one that passes sets it, and the
    // rest return.
    if (frame < changeFrame || std::exchange(changeFlag, true)) return;
    playSE("levelup");
    if (ground_) ground_->changeFieldLevel(fieldLevel);
}

void FieldLevelShow::InitView(const View& view) {
    view.picture("emblem", "entry_field").at(0.5f, 0.45f);
    // Levels count from 0 but are shown from 1, so level 4 reads as 5.
    view.text("levelText", T::_("FieldLevelShow#598", fieldLevel + 1, fieldLevelMax(kind_)), 56)
        .at(0.5f, 0.75f, Anchor::UpperCenter)
        .aligned(TextAlignment::Center);
    addEndButton(view, bind(&FieldLevelShow::OnYes), 0.15f);
}

void FieldLevelShow::OnYes() {
    Hide();
    eye().moveTo(cameraPos);
    if (ground_) ground_->resetCamera();
}

} // namespace grelo
