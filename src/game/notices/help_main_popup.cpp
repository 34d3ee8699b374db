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
    constexpr float sideColumn = 0.066f;
    // In the game the status panel covers the foot of the window.
    const float listBottom = inGame_ ? 0.22f : 0.165f;
    const Rect area = Rect::between(view.at(0.025f, listBottom), view.at(0.975f, 0.885f));
    AppFunc::getGameData().m_helpSelectId = -1;

    view.add<TitlePlate>("title", T::_("HelpMainPopup#297"), 62);
    addHelpRows(view.add<Scroller>("List", ScrollerStyle{.area = area, .background = "parts_052"}),
                bindTo(*helpDetail, &HelpDetail::show));
    view.button("endBtn", "button_193", bind(&HelpMainPopup::leave, onEnd_))
        .at(0.5f, listBottom - 0.065f)
        .sound("back");

    const View screen = screenView();
    const Action toSettings = bind(&HelpMainPopup::leave, onSetting_);
    addSupportButtons(screen, sideColumn, bind(&HelpMainPopup::OnAgreement));
    screen.button("settingBtn", "btn_menu_013", toSettings).at(1 - sideColumn, 0.2f).sound("tap");
    auto& curtain = screen.curtain().depth(0.5f);
    if (inGame_) {
        addTravelButtons(screen, sideColumn);
    } else {
        curtain.onTap(toSettings).sound("tap");
    }
}

void HelpMainPopup::OnAgreement() {
    node().setActive(false);
    agreement->open();
    agreement->setInfo(T::_(inGame_ ? "HelpMainPopup#799" : "HelpMainPopup#823"), "userAgreement.html");
    agreement->afterClose = bind([this] { node().setActive(true); });
}

void HelpMainPopup::leave(const Action& next) {
    Hide();
    next();
}

} // namespace grelo
