/*
 * Decides which scene is really loaded for a requested one, and when. `changeScene` passes the
 * name through `admit`, may swap a farm for "Refresh", and hands the result to the world, held or
 * not. A held scene is let go by `LoadSceneAndWait`, whose task sits in the shared `FarmHold` so
 * that a newer change can stop an older wait.
 */
#include "game/ui/scene_switch.h"

#include <algorithm>
#include <optional>

#include "engine/scene/screen.h"
#include "game/core/define_names.h"
#include "game/core/fade.h"
#include "game/core/singleton.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/ui/app_manager.h"
#include "game/ui/transition_image.h"

namespace grelo::CommonFunc {
namespace {

// Bounds the wait, so a fade that never becomes opaque delays the scene by 30 frames instead of
// blocking it.
constexpr int longestHoldFrames = 30;

struct FarmHold {
    TaskHandle task;
};

/// The display name of a scene that is closed until the tutorial is over; nothing for the others.
std::optional<std::string> nameIfRestricted(std::string_view scene) {
    if (scene == "Friend") return AppDefine::SCENE_NAME_FRIEND();
    if (scene == "Ranking") return AppDefine::SCENE_NAME_RANKING();
    if (scene == "BBS") return AppDefine::SCENE_NAME_BBS();
    if (scene == "Interior") return AppDefine::SCENE_NAME_INTERIOR();
    return std::nullopt;
}

/// The scene that the player may enter in place of the wanted one.
std::string admit(std::string scene) {
    // Tested before the tutorial flag, so an open match-making task turns "Friend" into "Tutorial"
    // even where the flag would give "MarriageError".
    if (scene == "Friend" && checkMarriageTutorialTask()) return "Tutorial";
    if (!AppFunc::getUserData().m_user.getTutorialFlg()) return scene;
    const std::optional<std::string> name = nameIfRestricted(scene);
    if (!name) return scene;
    AppFunc::getGameData().m_errorSceneName = *name;
    return "MarriageError";
}

/// Releases the held scene once the transition picture covers the screen.
Task LoadSceneAndWait() {
    const Fade& fade = appManager().transitionImage.fade;
    for (int waited = 0; fade.getAlpha() < 1 && waited < longestHoldFrames; ++waited) co_await nextFrame();
    world().releaseScene();
}

} // namespace

void changeScene(std::string nextSceneName, bool loadingFlag, bool AsyncFlag) {
    AppManager& root = appManager();
    if (loadingFlag) root.loadAndServerObjActive(true);
    if (isPortrait()) {
        screen().requestPortrait(false);
        root.ResetChangeOrientation(DisplayOrientation::LandScape);
    }

    const std::string current = world().sceneName();
    std::string next = admit(std::move(nextSceneName));
    // Arriving from "Refresh" is exempt, so the ground check below cannot send the player back
    // there in a loop.
    const bool entersFarm = next == "MainFarm" && current != "Refresh";
    if (entersFarm) {
        root.changeSceneFarmBGIsActive(next);
        if (groundIsOfAnotherFarm()) next = "Refresh";
    }
    if (next == "MainFarm") root.viewTips();
    root.hideWindow();
    // "Refresh" is only a stopover, so the scene before it stays recorded as the previous one.
    if (current != "Refresh") AppFunc::getGameData().m_prevSceneName = current;

    // A farm entered from another scene is held, directly or by way of "Refresh"; the step from
    // "Refresh" to "MainFarm" is not.
    const bool held = AsyncFlag && next != current && (entersFarm || next == "Refresh");
    TaskHandle& hold = Singleton<FarmHold>::Instance().task;
    // The old wait must end before the new load, or it could release the newly held scene too
    // early.
    hold.stop();
    world().loadScene(std::move(next), held);
    if (held) hold = root.start(LoadSceneAndWait());
}

bool groundIsOfAnotherFarm() {
    const Handle<Node> ground = appManager().FarmBackGround;
    const bool couple = AppFunc::getGameData().m_selectFarmType == FarmType::Couple;
    return ground && ground->name != (couple ? "cupbg_00_a00_000(Clone)" : "bg_00_a00_000(Clone)");
}

bool checkMarriageTutorialTask() {
    // Relies on the order of the enumerators: the match-making kinds must stay together between
    // these two, both included.
    return std::ranges::any_of(AppFunc::getGameData().m_tutoKinds, [](TutorialKind kind) {
        return kind >= TutorialKind::Tuto_Friend_Entry && kind <= TutorialKind::Tuto_Propose;
    });
}

} // namespace grelo::CommonFunc
