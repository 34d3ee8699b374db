#include "game/menu/agreement.h"

#include "game/core/text.h"
#include "game/menu/web_view_base.h"
#include "game/ui/kit/title_plate.h"

namespace grelo {

// The frame reaches the bottom of the screen, where the status panel would lie over it.
Agreement::Agreement()
    : Popup(tallWindow(
          {.layer = LayerName::ShortMenu, .depth = 5, .entrance = Entrance::InPlace, .hidesMenuView = true})) {}

void Agreement::InitView(const View& view) {
    constexpr Rect page{0.209f, 0.198f, 0.581f, 0.6945f};
    title_ = view.add<TitlePlate>("title", T::_("Agreement#227"), 52);
    view.frame("parentScrollBG", "parts_052", view.part({0.5f, 0.5468f}, {0.9619f, 0.69258f}));
    webViewHtmlText_ = WebViewBase::Instantiate(view.node(), page);
    // Enlarged in the gap between the page, which lies above every picture, and the frame's foot.
    view.button("endBtn", "button_document_close", bind(&Popup::Hide)).at(0.5f, 0.14f).scaled(1.3f).sound("back");
}

void Agreement::setInfo(std::string title, std::string_view page) {
    title_->setTitle(std::move(title));
    webViewHtmlText_->loadDocument(page);
    webViewHtmlText_->setActive(true);
}

} // namespace grelo
