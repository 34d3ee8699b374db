/*
 * Builds the help pop-up: a scrolling list of chapters and entries with a close button, plus side
 * buttons and a curtain that belong to the whole screen. A tapped entry is handed to the detail
 * page, and the agreement button swaps this pop-up for the agreement until that closes. Closing
 * and going to the settings both pass through leave and differ just in the action that follows.
 */
#include "game/notices/help_main_popup.h"

#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/menu/agreement.h"
#include "game/menu/side_buttons.h"
#include "game/notices/help_detail.h"
#include "game/notices/help_rows.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/kit/title_plate.h"

namespace grelo {

// Both pages are spawned on this node's parent, as siblings, so the agreement does not sit under
// the node that OnAgreement switches off.
HelpMainPopup::HelpMainPopup(bool inGame, Action onEnd, Action onSetting)
    : Popup({.size = {0.737f, 1},
             .frame = "window_023",
             .layer = LayerName::ShortMenu,
             .depth = 5,
             .curtain = Curtain::None,
             .entrance = Entrance::InPlace}),
      inGame_(inGame),
      onEnd_(std::move(onEnd)),
      onSetting_(std::move(onSetting)),
      helpDetail(node().parent()->spawn<HelpDetail>("HelpDetail")),
      agreement(node().parent()->spawn<Agreement>("Agreement")) {}

void HelpMainPopup::InitView(const View& view) {
    // The list's window is given in fractions of the screen, and the pop-up spans the screen's height.
    const Rect area = view.part({0.5f, 0.5468f}, {0.71776f / 0.737f, 0.69258f});
    // goToLink stores the id of a linked help entry here. The reset to -1 keeps an earlier link's
    // choice from outliving the opening of the plain list.
    AppFunc::getGameData().m_helpSelectId = -1;

    view.add<TitlePlate>("title", T::_("HelpMainPopup#297"), 62);
    addHelpRows(
        view.add<Scroller>("List", ScrollerStyle{.area = area, .background = "parts_052", .barOnCorners = true}),
        bindTo(*helpDetail, &HelpDetail::show));
    view.button("endBtn", "button_193_slim", bind(&HelpMainPopup::leave, onEnd_))
        .scaled(1.15f)
        .at(0.5f, 0.14f)
        .sound("back");

    const View screen = screenView();
    const Action toSettings = bind(&HelpMainPopup::leave, onSetting_);
    addSupportButtons(screen, bind(&HelpMainPopup::OnAgreement));
    screen.button("settingBtn", "btn_menu_013", toSettings).at(0.935f, 0.2f).sound("tap");
    auto& curtain = screen.curtain().depth(0.5f);
    if (inGame_) {
        // Unseen in game, but it still keeps taps from the screen behind.
        curtain.sprite().visible = false;
        addTravelButtons(screen);
    } else {
        // Outside the game a tap beside the pop-up does the same as the settings button.
        curtain.onTap(toSettings).sound("tap");
    }
}

void HelpMainPopup::OnAgreement() {
    node().setActive(false);
    agreement->open();
    agreement->setInfo(T::_(inGame_ ? "HelpMainPopup#799" : "HelpMainPopup#823"), "userAgreement.html");
    // Undoes the setActive(false) above, which hid the pop-up without closing it.
    agreement->afterClose = bind([this] { node().setActive(true); });
}

void HelpMainPopup::leave(const Action& next) {
    Hide();
    next();
}

} // namespace grelo
