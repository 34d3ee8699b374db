/*
 * Wires the card list, the how-to page and the confirmation together; the list and the
 * confirmation reach each other only through callbacks made here. onStart creates all three, and
 * the first step switches the list on. An entry then runs from the list to the confirmation and
 * back into the list as a request.
 */
#include "game/shop/sweepstakes/sweepstakes_base.h"

#include "engine/scene/world.h"
#include "game/core/layers.h"
#include "game/menu/short_menu_main.h"
#include "game/shop/sweepstakes/how_to_use_popup.h"
#include "game/shop/sweepstakes/sweepstakes_confirm.h"
#include "game/shop/sweepstakes/sweepstakes_main.h"
#include "game/ui/app_manager.h"
#include "game/ui/loading.h"
#include "game/ui/sound_player.h"

namespace grelo {

void SweepstakesBase::onStart() {
    appManager().changeSceneFarmBGIsActive(world().sceneName());
    playBGM("marriage");
    node().layer = LayerName::GUI;
    const View GUI = View(node()).group("GUI");
    // The callbacks read the handles when tapped, so the list can be created before the two popups
    // that it opens.
    sweepstakesMain = GUI.add<SweepstakesMain>(
        "SweepstakesMain",
        SweepstakesMain::Host{.openConfirm = bind([this](const SweepInfo& sweep, std::int64_t offered) {
                                  sweepstakesConfirm->show(sweep, offered);
                              }),
                              .openHowToUse = bind([this] { howToUsePopup->open(); })});
    howToUsePopup = node().spawn<HowToUseBtn>("HowToUsePopup");
    sweepstakesConfirm = node().spawn<SweepstakesConfirm>(
        "SweepstakesConfirm", bind([this](int id, std::int64_t num) { sweepstakesMain->requestSweepstakes(id, num); }));
    ShortMenuMain::Instantiate().setActive(true);
    CommonFunc::destroyLoadingView();
}

void SweepstakesBase::onStep() {
    // std::exchange returns the old value, so only the first step gets past this line.
    if (std::exchange(opened_, true)) return;
    sweepstakesMain->setActive(true);
}

} // namespace grelo
