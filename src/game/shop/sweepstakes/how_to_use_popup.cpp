#include "game/shop/sweepstakes/how_to_use_popup.h"

#include "game/core/text.h"

namespace grelo {

HowToUseBtn::HowToUseBtn() : Popup({.size = {0.8f, 0.8f}, .entrance = Entrance::InPlace, .hidesMenu = true}) {}

void HowToUseBtn::InitView(const View& view) {
    view.text("titleObj", T::_("HowToUseBtn#165"), 60).bold().at(0.5f, 0.9f);
    view.text("explainObj", T::_("HowToUseBtn#178"), 44)
        .aligned(TextAlignment::Left)
        .spaced(1.25f)
        .wrapped(0.86f * view.width())
        .at(0.5f, 0.78f, Anchor::UpperCenter);
    view.button("closeBtn", "button_193", bind(&Popup::Hide)).sound("back").at(0.5f, 0.12f);
}

} // namespace grelo
