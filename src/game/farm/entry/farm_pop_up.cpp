/*
 * Builds a notice with one text and two buttons, then lets setinfo replace the text and, for a
 * present, the button faces. The widgets are made in InitView, so the pop-up must be opened before
 * setinfo is called.
 */
#include "game/farm/entry/farm_pop_up.h"

#include "game/core/text.h"
#include "game/ui/destinations.h"

namespace grelo {

FarmPopUp::FarmPopUp()
    : Popup({.size = {0.47535f, 0.57291f}, .layer = LayerName::GUI, .farmCurtain = true, .hidesMenu = true}) {}

void FarmPopUp::InitView(const View& view) {
    view.picture("emblem", "entry_present").at(0.5f, 0.81f);
    explainObj = view.text("explainObj", T::_("FarmPopUp#206"), 52)
                     .at(0.5f, 0.55f)
                     .aligned(TextAlignment::Center)
                     .fitted(0.88f * view.width());
    yesBtn = view.button("yesBtn", "button_118", bind(&Popup::Hide)).at(0.25f, 0.2f).sound("tap");
    linkBtn = view.button("linkBtn", "button_080", goToGiftBox).at(0.75f, 0.2f).sound("tap");
}

void FarmPopUp::setinfo(const FarmPopUpData& data) {
    explainObj->ChangeText(data.text);
    // Any other link id changes the text and keeps both button faces from InitView.
    if (data.linkId != FarmPopUpData::presentLink) return;
    yesBtn->changeFaces("button_340");
    linkBtn->changeFaces("button_241");
}

} // namespace grelo
