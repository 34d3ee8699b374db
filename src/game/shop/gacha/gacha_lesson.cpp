/*
 * Answers from the shared user and game data and stores nothing itself, so a change of the
 * tutorial flag, the quest step or the lesson's progress counts from the next call on.
 */
#include "game/shop/gacha/gacha_lesson.h"

#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/ui/kit/view.h"
#include "game/ui/pointing_arrow.h"

namespace grelo::GachaLesson {

bool running() {
    return AppFunc::getUserData().m_user.getTutorialFlg() &&
           AppFunc::getGameData().m_tutorialKindId == TutorialQuestKind::Gacha;
}

bool beforeDraw() {
    return running() && AppFunc::getGameData().m_tutorialGacha != TutorialGacha::Finish;
}

Handle<Node> arrow(const View& view, float scale, float rotation, Vec2 at) {
    Node& arrow = addPointingArrow(view, at, scale, rotation);
    arrow.setActive(false);
    return arrow;
}

} // namespace grelo::GachaLesson
