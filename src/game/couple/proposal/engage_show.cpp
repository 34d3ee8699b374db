/*
 * Plays the engagement show as a coroutine: the menu is hidden and the music stopped first, and
 * only after the awaited animation does the menu return, the starter's action run and the new
 * music begin.
 */
#include "game/couple/proposal/engage_show.h"

#include "game/menu/short_menu_func.h"
#include "game/ui/sound_player.h"

namespace grelo {

EngageShow::EngageShow() : LevelShow(0.5f) {}

void EngageShow::startShow(Action onEnd) {
    show_ = start(play(std::move(onEnd)));
}

Task EngageShow::play(Action onEnd) {
    ShortMenuFunc::setShortMenuActive(false, ShortMenuFunc::Target::WholeView);
    stopBGM();
    playSE("notice");
    co_await playAnimation("Animation/propose/PrefabAnimation/propose", {}, Curtain::Dim);
    ShortMenuFunc::setShortMenuActive(true, ShortMenuFunc::Target::WholeView);
    onEnd();
    playBGM("marriage");
}

} // namespace grelo
