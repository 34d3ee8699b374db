/*
 * Plays full-screen animations as coroutines, then brings in the window with the farm's music.
 * playFanfare() stops the music and only finishAnimations() starts it again, so a show that uses
 * the fanfare ends with that call. The static helpers place the window's parts while a subclass
 * builds its view.
 */
#include "game/ui/kit/level_show.h"

#include "engine/base/scope_exit.h"
#include "game/core/anim_control.h"
#include "game/core/animation_paths.h"
#include "game/core/animation_staging.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/ui/app_manager.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

void playFarmMusic() {
    const AppGameData& game = AppFunc::getGameData();
    // A selected id of 0 counts as the player's own farm. On someone else's single farm no music
    // is started, while a couple farm gets its own whoever is selected.
    const bool own = game.m_selectUserId == 0 || game.m_selectUserId == AppFunc::getUserData().m_user.id;
    if (game.m_selectFarmType == FarmType::Single && !own) return;
    playBGM(game.m_selectFarmType == FarmType::Couple ? Sound("greloCouple") : Sound("greloOne"));
}

} // namespace

LevelShow::LevelShow(float width) : Popup({.size = {width, 0.87291f}, .layer = LayerName::GUI}) {}

Task LevelShow::playAnimation(std::string path, Callback<int> onFrame, Curtain behind) {
    appManager().loadMaskActive(false);
    appManager().clearTips();

    AnimeObjBuilder builder = AnimeObjBuilder::aboveScreens(*node().parent(), std::move(path));
    builder.LayerNum = style.layer;
    Handle<AnimControl> animation = builder.buildHolder().get<AnimControl>();
    Handle<GUI3DTextureBase> curtain;
    if (behind != Curtain::None) {
        curtain = View(*node().parent()).curtain().layer(style.layer);
        // Without dimming the curtain is still there to take touches; only its picture is hidden.
        curtain->sprite().visible = behind == Curtain::Dim;
        Node& dimmer = curtain->node();
        // Keeps x and y and takes the animation's depth plus a hair, so that the two stay next to
        // each other.
        dimmer.setWorldPosition(Vec3(Vec2(dimmer.worldPosition()), animation->node().worldPosition().z + 0.00001f));
    }
    // Runs when the animation ends and also when the coroutine is destroyed while it waits, so
    // neither object is left behind.
    const ScopeExit remove([&animation, &curtain] {
        destroy(animation);
        destroy(curtain);
    });
    animation->node().name = "showGUI";
    animation->node().setActive(true);
    animation->Play(0, 0, 0, 1);
    while (animation->isPlaying()) {
        onFrame(animation->GetFrame());
        co_await nextFrame();
    }
}

Task LevelShow::playFanfare(Curtain behind) {
    stopBGM();
    playSE("levelup");
    co_await playAnimation(PathDefine::ANIM_LEVELUP, {}, behind);
}

void LevelShow::finishAnimations() {
    playFarmMusic();
    open();
}

void LevelShow::addEmblem(const View& view, std::string_view picture) {
    view.picture("rays", "entry_rays").at(0.5f, 0.78f);
    view.picture("emblem", picture).at(0.5f, 0.78f);
}

GUI3DTextBase& LevelShow::addLine(const View& view, std::string name, std::string text, int fontSize, float y) {
    return view.text(std::move(name), std::move(text), fontSize).at(0.5f, y).wrapped(0.9f * view.width());
}

void LevelShow::addEndButton(const View& view, Action action, float y) {
    view.button("endBtn", "button_193", std::move(action)).at(0.5f, y).sound("tap");
}

} // namespace grelo
