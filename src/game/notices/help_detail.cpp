/*
 * Shows one help entry in a tall popup, with its title on a plate and its HTML text in an embedded
 * web view. show() records the id and opens the popup, and InitView() builds the content from that
 * id.
 */
#include "game/notices/help_detail.h"

#include "game/core/define_web.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/menu/short_menu_func.h"
#include "game/menu/web_view_base.h"
#include "game/ui/kit/title_plate.h"

namespace grelo {

HelpDetail::HelpDetail()
    : Popup(tallWindow({.layer = LayerName::ShortMenu, .depth = 4, .entrance = Entrance::InPlace})) {}

void HelpDetail::show(int helpId) {
    // Has to be set before open(), since InitView() reads the id from this field.
    helpId_ = helpId;
    open();
    ShortMenuFunc::setShortMenuActive(false);
}

void HelpDetail::InitView(const View& view) {
    constexpr Rect page{0.209f, 0.198f, 0.581f, 0.6945f};
    const AppHelp& help = AppFunc::getGameData().getHelpData(helpId_);
    view.add<TitlePlate>("title", T::_("HelpDetail#253"), 52).setTitle(help.title);
    view.frame("parentScrollBG", "parts_052", view.part({0.5f, 0.5468f}, {0.9619f, 0.69258f}));
    WebViewBase& webViewHtmlText = WebViewBase::Instantiate(view.node(), page);
    // The entry's text is only the body, so the shared header and footer are put around it.
    webViewHtmlText.loadHtml(AppDefine::WEBVIEW_HEADER + help.text + AppDefine::WEBVIEW_FOODER);
    webViewHtmlText.setActive(true);
    view.button("endBtn", "button_help_close", bind(&Popup::Hide)).scaled(1.3f).at(0.5f, 0.14f).sound("back");
}

} // namespace grelo
