/*
 * Builds the help scene: a list of help rows that open a detail page, the travel and support
 * buttons, and the agreement popup reached from them. The detail page and the agreement are
 * created first, because the rows and buttons call into them.
 */
#include "game/notices/help_base.h"

#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/menu/agreement.h"
#include "game/menu/short_menu_func.h"
#include "game/menu/side_buttons.h"
#include "game/notices/help_detail.h"
#include "game/notices/help_rows.h"

namespace grelo {

void HelpBase::onStart() {
    AppGameData& game = AppFunc::getGameData();
    game.m_naviKind = NaviKind::Help;
    helpDetail = node().spawn<HelpDetail>("HelpDetail");
    agreement = node().spawn<Agreement>("Agreement");

    addHelpRows(openScene("parts_080"), bindTo(*helpDetail, &HelpDetail::show));
    addTravelButtons(GUI);
    addSupportButtons(GUI, bind(&HelpBase::OnAgreement));

    // The id is used up here, so the next entry starts without a page. Ids not found in m_appHelp
    // open nothing.
    const int selected = std::exchange(game.m_helpSelectId, -1);
    if (std::ranges::count(game.m_appHelp, selected, &AppHelp::id) > 0) helpDetail->show(selected);
}

void HelpBase::OnAgreement() {
    ShortMenuFunc::setShortMenuActive(false);
    agreement->open();
    agreement->setInfo(T::_("HelpMain#572"), "userAgreement.html");
    // Brings back the short menu that was hidden above; without it the menu would stay hidden
    // after closing.
    agreement->afterClose = [] { ShortMenuFunc::setShortMenuActive(true); };
}

} // namespace grelo
