/*
 * Asks whether to send a present at once for AP. The opener stores what each answer leads to and
 * then opens the pop-up, and each answer hides it before running its action. One object serves
 * both openers, so each sets both actions.
 */
#include "game/home/gifts/present_interval_send.h"

#include "game/core/define_names.h"
#include "game/core/text.h"
#include "game/core/tunables.h"
#include "game/ui/sound_player.h"

namespace grelo {

PresentIntervalSend::PresentIntervalSend(Host host)
    : Popup({.size = {0.47535f, 0.62291f}, .depth = -7, .hidesMenu = true}), host_(std::move(host)) {}

bool PresentIntervalSend::isOffered() {
    // The price is also the switch: below 1, both openers return without doing anything.
    return AppDefine::tunables().PRESENT_FORCE_SEND_AP >= 1;
}

void PresentIntervalSend::offer(Action onYes) {
    if (!isOffered()) return;
    onYes_ = std::move(onYes);
    // Drops what openFromCard may have left, so that No cannot bring back the card of an earlier
    // opening.
    onNo_ = {};
    open();
}

void PresentIntervalSend::openFromCard(const Offer& offer) {
    if (!isOffered()) return;
    onYes_ = offer.goOn;
    onNo_ = offer.putCardBack;
    open();
}

void PresentIntervalSend::OnYes() {
    Hide();
    onYes_();
}

void PresentIntervalSend::OnNo() {
    Hide();
    onNo_();
}

void PresentIntervalSend::InitView(const View& view) {
    using namespace AppDefine;
    view.text("title", T::_("PresentIntervalSend#288", PRESENT_NAME()), 60).bold().at(0.5f, 0.8f);
    view.text("explainObj",
              T::_("PresentIntervalSend#304", AP_NAME(), tunables().PRESENT_FORCE_SEND_AP, PRESENT_NAME()), 56)
        .wrapped(0.9f * view.width())
        .at(0.5f, 0.55f);
    auto buttons = view.yesNo(0.2f, bind(&PresentIntervalSend::OnYes), bind(&PresentIntervalSend::OnNo));
    buttons.yesBtn->sound("tap");
}

} // namespace grelo
