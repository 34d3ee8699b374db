/*
 * Hangs backdrop models under the app manager's node, fits them to the design rectangle, tints
 * them, and finds the event scenery that is running.
 */
#include "game/farm/cells/backdrop.h"

#include "engine/anim/animation_player.h"
#include "game/core/dates.h"
#include "game/core/define_farm.h"
#include "game/core/layers.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/farm/cells/ground_piece.h"
#include "game/ui/app_manager.h"

namespace grelo::backdrop {

Node& createModel(std::string_view path) {
    Node& model = AnimationPlayer::instantiate(animations().load(path), appManager().node()).node();
    model.name += "(Clone)";
    model.SetLayerRecursively(LayerName::Default);
    return model;
}

void place(Node& model, float depth) {
    const Vec2 design = screenGeometry().m_screenRect.size();
    model.position = {design * Vec2(AppDefine::FARM_BG_TRANS_X_RATE, AppDefine::FARM_BG_TRANS_Y_RATE), depth};
    // Only the width enters the scale, while the position above uses both dimensions of the design
    // rectangle.
    model.scale = Vec2(design.x / AppDefine::FARM_BG_SCALE_RATE);
}

void tint(Node& model, Color color) {
    // Either component may be absent, and a model with neither is left as it is.
    if (auto* player = model.get<AnimationPlayer>()) player->setTint(color);
    if (auto* piece = model.get<GroundPiece>()) piece->setTint(color);
}

int runningEvent(FarmBgKind part) {
    const DateTime now = CommonFunc::getServerRequestTime();
    for (const AppFarmBG& scenery : AppFunc::getGameData().m_appFarmBG) {
        // Both bounds are exclusive, and where periods overlap the first matching entry in the
        // table wins.
        if (scenery.has(part) && CommonFunc::setDateTime(scenery.stDttm) < now &&
            now < CommonFunc::setDateTime(scenery.edDttm)) {
            return scenery.id;
        }
    }
    return -1;
}

} // namespace grelo::backdrop
