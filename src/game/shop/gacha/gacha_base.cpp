/*
 * Sets up the gacha scene and ties its parts together. onStart makes the screens, the pop-ups and
 * the short menu and resets the choices of the last visit, and the first step then loads the main
 * screen. Most parts receive this object to reach one another, while the show gets two callbacks,
 * one of which passes control to the result screen when it ends. The static functions let other
 * code find the running scene and look up a gacha.
 */
#include "game/shop/gacha/gacha_base.h"

#include "engine/scene/world.h"
#include "game/data/app_game_data.h"
#include "game/menu/agreement.h"
#include "game/menu/short_menu_main.h"
#include "game/net/download/download_controller.h"
#include "game/shop/gacha/gacha_confirm.h"
#include "game/shop/gacha/gacha_item_detail.h"
#include "game/shop/gacha/gacha_main.h"
#include "game/shop/gacha/gacha_prize.h"
#include "game/shop/gacha/gacha_result.h"
#include "game/shop/gacha/gacha_rules.h"
#include "game/shop/gacha/gacha_sale.h"
#include "game/shop/gacha/gacha_show.h"
#include "game/ui/app_manager.h"
#include "game/ui/loading.h"
#include "game/ui/sound_player.h"

namespace grelo {

GachaScreen* GachaScreen::current() {
    return GachaBase::current();
}

// Null in any other scene, and also while the scene has no "Base" node or that node lacks this
// component, so callers have to check the result.
GachaBase* GachaBase::current() {
    if (world().sceneName() != "Gacha") return nullptr;
    const Node* root = world().scene().child("Base");
    return root ? root->get<GachaBase>() : nullptr;
}

// Gives a copy, never a null: an unknown id yields a blank record whose id is -1, and that is what
// a caller should test. Asking for -1 skips the search and gives the same blank.
GachaInfo GachaScreen::getGachaInfo(int id, const std::vector<GachaInfo>& list) {
    if (id != -1) {
        for (const GachaInfo& gacha : list) {
            if (gacha.id == id) return gacha;
        }
    }
    GachaInfo blank;
    blank.id = -1;
    return blank;
}

void GachaScreen::notePrizeFiles(ItemKind kind, int id) {
    // The id is looked up as an avatar just for that kind. For the others Face merely fills the
    // argument.
    const AvatarCategoryEnum part =
        kind == ItemKind::Avatar ? AppFunc::getGameData().getAvatarData(id).category : AvatarCategoryEnum::Face;
    const FileCategory files = GachaRules::resultFileCategory(kind, part);
    if (files != FileCategory::None) downloads().setCheckResouceData(kind, id, files);
}

void GachaBase::onStart() {
    appManager().changeSceneFarmBGIsActive(world().sceneName());
    playBGM("marriage");
    GUI = node().addChild("GUI");
    GUI->layer = LayerName::GUI;
    m_gachaConfirmId = 0;
    m_gachaBtnKind = GachaBtnKind::Product_0;

    // The screens under the GUI, the pop-ups in front of them.
    gachaMain = GUI->spawn<GachaMain>("GachaMain", *this);
    // The menu is made further down, after this callback. The callback therefore reads shortMenu
    // when it is called and checks it for null, instead of holding on to a menu now.
    gachaShow = GUI->spawn<GachaShow>("GachaShow", GachaShow::Host{.ended = bind(&GachaBase::showEnded),
                                                                   .showMenu = bind([this](bool shown) {
                                                                       if (shortMenu)
                                                                           shortMenu->shortMenuViewActive(shown);
                                                                   })});
    gachaResult = GUI->spawn<GachaResult>("GachaResult", *this);
    gachaConfirm = node().spawn<GachaConfirm>("GachaConfirm", *this);
    gachaSaleConfirm = node().spawn<GachaSaleConfirm>("GachaSaleConfirm", *this);
    gachaSaleResult = node().spawn<GachaSaleResult>("GachaSaleResult", *this);
    agreement = node().spawn<Agreement>("Agreement");
    gachaPrize = node().spawn<GachaPrize>("GachaPrize", *this);
    gachaPrizeRate = GUI->spawn<GachaPrizeRate>("GachaPrizeRate");
    itemDetail = node().spawn<GachaItemDetail>("GachaItemDetail");

    shortMenu = ShortMenuMain::Instantiate();
    shortMenu->setActive(true);
    b_resultInfoList.clear();
    b_resultRare = 0;
    // The loading view goes last, when all the parts above have been made.
    CommonFunc::destroyLoadingView();
}

void GachaBase::onStep() {
    // The exchange returns false on the first step alone, so the main screen is loaded once, after
    // onStart has made every part it may turn to.
    if (std::exchange(opened_, true)) return;
    gachaMain->reload();
}

void GachaBase::showEnded() {
    gachaResult->openAfterShow();
}

} // namespace grelo
