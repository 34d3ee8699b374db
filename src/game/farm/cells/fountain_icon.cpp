/*
 * Places a tappable picture above the farm's fountain and picks it from the fountain's status and
 * the kind of farm. The constructor settles place, visibility and picture, and no method changes
 * them for a new status. After that onStep() moves the node, and only if the constructor found an
 * animated farm and the toss picture.
 */
#include "game/farm/cells/fountain_icon.h"

#include <cmath>
#include <numbers>

#include "engine/anim/animation_player.h"
#include "game/core/animation_paths.h"
#include "game/core/define_farm.h"
#include "game/core/screen_geometry.h"
#include "game/farm/cells/farm_cells.h"
#include "game/ui/kit/view.h"

namespace grelo {
namespace {

// The order matches the picture list given to faces(), because ChangeTexture() takes the value as
// an index.
enum Face { Toss, Coin, Wait };

constexpr float cellsAbove = 2.05f;
constexpr float iconScale = 0.8f;
constexpr float bobOfScreen = 0.01f;

Face faceFor(FountainStatus status, FarmType kind) {
    switch (status) {
    case FountainStatus::Makable_Coin: return kind == FarmType::Single ? Coin : Toss;
    case FountainStatus::Coin_Created: return Coin;
    case FountainStatus::Wait_Reset_Toss:
    case FountainStatus::Wait_Reset_Created: return Wait;
    default: return Toss;
    }
}

} // namespace

FountainIcon::FountainIcon(FarmCells& cells, FountainStatus status) {
    const FarmLayout& layout = cells.layout();
    const Vec2 place =
        Vec2(layout.ConvertFieldIDToPosition(cells.fountainFieldNum)) + Vec2(0, cellsAbove * layout.cellSize().y);
    node().position = {place, AppDefine::FARM_DEPTH_COLLIDER - AppDefine::FARM_DEPTH_SIDE};
    node().scale = Vec2(iconScale);
    // Relies on the order of the enumerators: a status outside this range hides the node, whatever
    // face it gets.
    node().setActive(status >= FountainStatus::Possible_Toss && status <= FountainStatus::Wait_Reset_Created);
    restHeight_ = place.y;

    const Face face = faceFor(status, layout.kind());
    View(node())
        .faces("fountainIcon",
               {"Image/GUI/Icon/fountain_icon_0", "Image/GUI/Icon/fountain_icon_3", "Image/GUI/Icon/fountain_icon_2"})
        .onTap(cells.bind([&cells] { cells.onFountainTapped(); }))
        .ChangeTexture(face);
    if (!cells.animated()) return;
    bobs_ = face == Toss;
    if (face == Coin) AnimationPlayer::instantiate(animations().load(PathDefine::ANIM_FOUNTAIN_ICON), node());
}

void FountainIcon::onStep() {
    if (!bobs_) return;
    // The sine repeats every second, so wrapping causes no jump and keeps the float precise. On a
    // screen 1000 high the node swings by 10 around restHeight_.
    time_ = std::fmod(time_ + world().deltaTime(), 1.0f);
    const float amplitude = screenGeometry().m_screen_height * bobOfScreen;
    node().position.y = restHeight_ + amplitude * std::sin(time_ * 2 * std::numbers::pi_v<float>);
}

} // namespace grelo
