/*
 * Builds a static popup page: a title, a left-aligned body wrapped to nine tenths of the width and
 * fitted into six tenths of the height, and a close button that hides it.
 */
#include "game/shop/sweepstakes/how_to_use_popup.h"

#include "game/core/text.h"

namespace grelo {

HowToUseBtn::HowToUseBtn() : Popup({.size = {0.8f, 0.8f}, .entrance = Entrance::InPlace, .hidesMenu = true}) {}

void HowToUseBtn::InitView(const View& view) {
    view.text("titleObj", T::_("HowToUseBtn#165"), 70).bold().at(0.5f, 0.93f, Anchor::UpperCenter);
    view.text("explainObj", T::_("HowToUseBtn#178"), 54)
        .aligned(TextAlignment::Left)
        .wrapped(0.9f * view.width())
        .fitted(0.9f * view.width(), 0.6f * view.height())
        .at(0.5f, 0.8f, Anchor::UpperCenter);
    view.button("closeBtn", "button_193", bind(&Popup::Hide)).sound("back").at(0.5f, 0.15f);
}

} // namespace grelo
