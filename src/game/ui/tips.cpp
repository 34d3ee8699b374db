/*
 * Shows a random tip in a bubble beside a bird, and replaces it as long as the wait node is
 * active. `viewTips` picks and wraps the text, starts the countdown and calls `layOut`; `onStep`
 * counts down, clears the tip and asks for the next. The node's active state doubles as the sign
 * that a tip is in view.
 */
#include "game/ui/tips.h"

#include <algorithm>

#include "engine/base/fault.h"
#include "engine/gfx/pictures.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/random.h"
#include "engine/text/label.h"
#include "game/core/layers.h"
#include "game/core/screen_geometry.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/ui/widgets/line_breaking.h"
#include "game/ui/widgets/palette.h"

namespace grelo {
namespace {

constexpr int TIPS_FONT_SIZE = 46;
constexpr float tipsDepth = -7;
constexpr float lineWidth = 0.25f; // of the design rectangle's longer side
constexpr float birdDrop = 0.2f;   // of its height
constexpr float topMargin = 6;
constexpr Vec2 padding{24, 20};

} // namespace

Tips::Tips(Node& wait)
    : wait_(wait),
      birdIcon_(node().spawn<Sprite>("birdIcon", pictures().get("Image/GUI/Parts/parts_083"))),
      bubble_(node().spawn<Sprite>("tipsPartsBase", pictures().get("wnd_chat_005"))),
      tipsObj_(node().spawn<Label>("tipsObj", "", TIPS_FONT_SIZE)) {
    node().position.z = tipsDepth;
    // The three children already exist here, so the layer reaches them too.
    node().SetLayerRecursively(LayerName::Tips);
    birdIcon_.flipX = true;
    bubble_.drawMode = DrawMode::Sliced;
    tipsObj_.color = Palette::ink;
    clearTips();
}

void Tips::viewTips() {
    const AppGameData& game = AppFunc::getGameData();
    if (game.m_tipsSetting.viewFlag == 0 || node().activeSelf()) return;
    const std::vector<AppTips> tips = game.getAppTipsList(AppFunc::getUserData().m_user.level);
    if (tips.empty()) return;
    const std::string& text = at(tips, dice().range(0, static_cast<int>(tips.size()))).text;
    if (text.empty()) return;

    const Vec2 design = screenGeometry().m_screenRect.size();
    const float width = lineWidth * std::max(design.x, design.y);
    tipsObj_.text = CommonFunc::setAutomaticCarrierReturn3D(text, TIPS_FONT_SIZE, width);
    tipsActiveCnt_ = LOAD_DELETE_TIPS_ACTIVE_INTERVAL_COUNT;
    node().setActive(true);
    layOut();
}

void Tips::clearTips() {
    tipsActiveCnt_ = 0;
    node().setActive(false);
}

void Tips::layOut() {
    const Rect design = screenGeometry().designRect();
    // The bird touches the right edge and hangs a fifth of its height below the top: at 100 by
    // 100, its centre lies 50 left of and 70 below the corner.
    const Vec2 bird = design.max() - birdIcon_.size * Vec2(0.5f, 0.5f + birdDrop);
    birdIcon_.node().moveTo(bird);

    bubble_.size = tipsObj_.size() + padding * 2.0f;
    const float highest = design.yMax() - topMargin - bubble_.size.y * 0.5f;
    // The bubble's right edge meets the bird's left edge. A tall bubble is centred lower than the
    // bird, to keep the margin at the top.
    const Vec2 centre{bird.x - (birdIcon_.size.x + bubble_.size.x) * 0.5f, std::min(bird.y, highest)};
    bubble_.node().moveTo(centre);
    tipsObj_.node().moveTo(centre);
}

void Tips::onStep() {
    // Starting from 60, the first 59 steps return here and the 60th takes the tip away.
    if (--tipsActiveCnt_ > 0) return;
    clearTips();
    // Works only after `clearTips`, since `viewTips` returns while the node is active.
    if (wait_.activeSelf()) viewTips();
}

} // namespace grelo
