/*
 * Sets up the ground held by the root and works out the area the camera may see. The constructor
 * reuses the root's ground if it suits the farm's kind and otherwise replaces it. A level change
 * then goes both to the `GroundPiece` and to the scroll area, which is picked from the kind's
 * tables.
 */
#include "game/farm/cells/back_land.h"

#include <algorithm>
#include <span>

#include "game/core/define_farm.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/farm/cells/backdrop.h"
#include "game/farm/cells/ground_piece.h"
#include "game/ui/app_manager.h"

namespace grelo {
namespace {

using namespace AppDefine;

// Stands in until `changeBackgroundFieldLevel` brings the real level.
constexpr int levelBeforeFetch = 15;

struct Ground {
    const char* model;
    std::span<const float> scrollXs, scrollYs;
};

Ground groundOf(FarmType kind) {
    switch (kind) {
    case FarmType::Couple:
        return {"FBX/CoupleFarmBG/cupbg_00_a00_000", CoupleFieldScrollSizeXs, CoupleFieldScrollSizeYs};
    case FarmType::Resort: return {"FBX/NormalFarmBG/bg_00_a00_000", ResortFieldScrollSizeXs, ResortFieldScrollSizeYs};
    default: return {"FBX/NormalFarmBG/AddField/bg_00_a00_000", OwnFieldScrollSizeXs, OwnFieldScrollSizeYs};
    }
}

GroundPiece* rootPiece() {
    const Handle<Node> ground = appManager().FarmBackGround;
    return ground ? ground->get<GroundPiece>() : nullptr;
}

} // namespace

BackLand::BackLand(FarmLayout layout) : layout_(std::move(layout)) {
    const float width = screenGeometry().m_screenRect.width;
    bgSize_ = Rect::around({0, 0}, {width, width * FARM_BG_ASP_HEIGHT / FARM_BG_ASP_WIDTH});
    setScrollSize(levelBeforeFetch);

    AppManager& root = appManager();
    if (const GroundPiece* piece = rootPiece(); !piece || !piece->suits(layout_.kind())) {
        destroy(root.FarmBackGround);
        // Takes the selected farm's kind from the game data, not from `layout_`, so the two must
        // agree by now.
        root.FarmBackGround = createFarmBG();
    }
    backdrop::place(*root.FarmBackGround, FARM_DEPTH_BACK_LAND);
    root.FarmBackGround->setActive(!root.eventFarmBgFlag);
}

Node& BackLand::createFarmBG() {
    const FarmType kind = AppFunc::getGameData().m_selectFarmType;
    Node& ground = backdrop::createModel(groundOf(kind).model);
    ground.add<GroundPiece>(kind);
    backdrop::place(ground, FARM_DEPTH_BACK_LAND);
    return ground;
}

void BackLand::changeBackgroundFieldLevel(int level) {
    if (GroundPiece* piece = rootPiece()) piece->showLevel(layout_, std::max(level, 0));
    setScrollSize(level);
}

void BackLand::setScrollSize(int level) {
    const Ground ground = groundOf(layout_.kind());
    // With 10 entries, level 15 takes row 9 and -1 takes row 0. The tables must not be empty, and
    // `scrollYs` must be as long as `scrollXs`.
    const auto row = static_cast<std::size_t>(std::clamp(level, 0, static_cast<int>(ground.scrollXs.size()) - 1));
    const Vec2 size = bgSize_.size() * Vec2(ground.scrollXs[row], ground.scrollYs[row]);
    // The couple farm widens to both sides of 0, the others from a fixed left edge. The edge at
    // `yMax` stays, so added height goes towards lower y.
    const float left = layout_.kind() == FarmType::Couple ? -size.x / 2 : bgSize_.x;
    bgScrollSize_ = {left, bgSize_.yMax() - size.y, size.x, size.y};
}

} // namespace grelo
