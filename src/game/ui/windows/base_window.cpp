/*
 * Fills a pop-up with a title and a button that hides it; a subclass that overrides `InitView`
 * loses both unless it calls this one.
 */
#include "game/ui/windows/base_window.h"

#include "game/core/text.h"

namespace grelo {

BaseWindow::BaseWindow(Vec2 size)
    : Popup({.size = size, .depth = -15, .entrance = Entrance::InPlace, .hidesMenu = true}) {}

void BaseWindow::InitView(const View& view) {
    view.text("explain0", T::_("BaseWindow#163"), 56).at(0.5f, 0.85f, Anchor::UpperCenter);
    view.button("closeBtn", "button_193", bind(&BaseWindow::Hide)).at(0.5f, 0.2f).sound("back");
}

} // namespace grelo
