/*
 * Shows one of two faces of the same pop-up: the question with its yes button, or a red notice
 * with a shop button in that button's place. SetInfo switches between them and can be called again
 * for each new offer.
 */
#include "game/contests/yells/serious_yell_confirm.h"

#include "game/core/define_names.h"
#include "game/ui/destinations.h"

namespace grelo {

SeriousYellConfirm::SeriousYellConfirm()
    : ConfirmPopup({.size = {0.55f, 0.5f}, .depth = -20, .entrance = Entrance::InPlace},
                   {{.name = "explain0", .text = "", .fontSize = 56, .y = 0.8f, .anchor = Anchor::UpperCenter}},
                   0.25f) {}

void SeriousYellConfirm::InitView(const View& view) {
    // Has to run first, because it creates the yes button that the shop button is laid on.
    ConfirmPopup::InitView(view);
    shopBtn = view.button("shopBtn", "button_b001", bind(&SeriousYellConfirm::OnGoldShop))
                  .on(*buttons.yesBtn)
                  .sound("tap")
                  .hidden();
}

void SeriousYellConfirm::SetInfo(const SeriousYellInfo& offer, bool enough) {
    GUI3DTextBase& message = line(0);
    buttons.yesBtn->show(enough);
    shopBtn->show(!enough);
    if (!enough) {
        message.ChangeText(T::_("SeriousYellConfirm#190", AppDefine::GOLD_NAME(), AppDefine::GOLD_NAME()));
        message.colored(Palette::red);
        return;
    }
    info = offer;
    message.ChangeText(T::_("SeriousYellConfirm#181", offer.price, AppDefine::GOLD_NAME(), offer.score));
    // Sets the colour back, since an earlier call may have left the line red.
    message.colored(Palette::ink);
}

void SeriousYellConfirm::OnGoldShop() {
    goToGoldShop();
}

} // namespace grelo
