/*
 * Sends the outfit being edited to the server when the player agrees and, after a successful
 * reply, copies it into the stored user data. OnYes starts the request, getRequestWearAvatar takes
 * the success path and leaveAfterFailure the other, which leaves the stored outfit untouched. The
 * outfit and the tutorial flag belong to the dress-up screen and are reached through parentBase;
 * the scene set by setInfo is handed back to that screen after a save.
 */
#include "game/home/dressup/my_home_clothes_confirm.h"

#include <algorithm>

#include "engine/io/json.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/net/command.h"
#include "game/ui/app_manager.h"
#include "game/ui/loading.h"
#include "game/ui/pointing_arrow.h"
#include "game/ui/scene_switch.h"

namespace grelo {
namespace {

// Puts commas between the numbers, with no spaces: 3, 14, 0 become "3,14,0", and an empty list
// gives an empty string.
std::string joined(auto numbers) {
    std::string text;
    for (const int number : numbers) text += (text.empty() ? "" : ",") + std::to_string(number);
    return text;
}

} // namespace

myHomeClothesConfirm::myHomeClothesConfirm(myHomeClothes& clothes)
    : ConfirmPopup({.size = {0.47535f, 0.77291f}, .depth = -5, .hidesMenu = true},
                   {{.name = "comment",
                     .text = T::_("myHomeClothesConfirm#189"),
                     .fontSize = 52,
                     .y = 0.8f,
                     .anchor = Anchor::UpperCenter}},
                   0.2f),
      parentBase(clothes) {}

void myHomeClothesConfirm::InitView(const View& view) {
    ConfirmPopup::InitView(view);
    tutoCursor = {};
    AppGameData& game = AppFunc::getGameData();
    if (game.m_tutorialKindId != TutorialQuestKind::Cloeth) return;
    parentBase.tutoCloth = false;
    // Once the step has moved past None the arrow is left out, though tutoCloth has still been
    // cleared.
    if (game.m_tutorialCloeth != TutorialCloeth::None) return;
    tutoCursor = addPointingArrow(view, view.at(0.9f, 0.075f), 0.75f);
}

void myHomeClothesConfirm::OnYes() {
    CommonFunc::loadScreenIndicator(true);
    const UserWearAvatar& outfit = parentBase.wearAvatar;
    command("avatar.change", {{"items", joined(outfit.itemIds)}, {"patterns", joined(outfit.patternIds)}})
        .otherwise(T::_("myHomeClothesConfirm#483"), bind(&myHomeClothesConfirm::leaveAfterFailure))
        .send(bind(&myHomeClothesConfirm::getRequestWearAvatar));
}

void myHomeClothesConfirm::OnNo() {
    Hide();
}

void myHomeClothesConfirm::getRequestWearAvatar() {
    // The beginner's dress-up step counts only once the outfit is really saved.
    if (parentBase.tutorialStep()) {
        AppFunc::getGameData().m_tutorialCloeth = TutorialCloeth::Finish;
        parentBase.tutoCloth = true;
    }
    UserWearAvatar& stored = AppFunc::getUserData().m_wearAvatar;
    // This must be a copy: stored is a reference whose ids are overwritten next, and
    // stampNewlyWorn needs the earlier ids to tell which items are new.
    const std::vector<int> before = stored.itemIds;
    // The patterns too: the farm and the profile draw the stored outfit.
    stored.itemIds = parentBase.wearAvatar.itemIds;
    stored.patternIds = parentBase.wearAvatar.patternIds;
    parentBase.stampNewlyWorn(before);
    appManager().loadAndServerObjActive(false);
    // For these two values setSaveClothesAfter runs without a Hide here first; the other scenes
    // close the pop-up before it.
    if (sceneId == myHomeClothes::SelectScene::None || sceneId == myHomeClothes::SelectScene::Friend) {
        parentBase.setSaveClothesAfter(sceneId);
        return;
    }
    Hide();
    parentBase.setSaveClothesAfter(sceneId);
}

void myHomeClothesConfirm::leaveAfterFailure() {
    Hide();
    CommonFunc::changeScene("myHome");
}

} // namespace grelo
