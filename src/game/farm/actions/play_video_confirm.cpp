/*
 * Asks a question over the farm with two buttons, keeps the farm covered while it is open and
 * hands it back at the end. `present` opens and covers, either button shows the wait circle and
 * starts the hide, and `onClosed` takes back both the circle and the cover.
 */
#include "game/farm/actions/play_video_confirm.h"

#include "game/core/text.h"
#include "game/farm/farm_screen.h"
#include "game/ui/loading.h"

namespace grelo {

PlayVideoConfirm::PlayVideoConfirm(FarmScreen& farm)
    : Popup({.size = {0.47535f, 0.57291f}, .layer = LayerName::GUI, .farmCurtain = true}), parentBase(farm) {}

void PlayVideoConfirm::present() {
    open();
    parentBase.cover();
}

void PlayVideoConfirm::InitView(const View& view) {
    view.text("explainObj", T::_("PlayVideoConfirm#199"), 52).at(0.5f, 0.55f);
    view.button("yesBtn", "button_022", bind(&PlayVideoConfirm::OnPlayVideo)).at(0.75f, 0.2f).sound("tap");
    view.button("endBtn", "button_023", bind(&PlayVideoConfirm::OnCancel)).at(0.25f, 0.2f).sound("tap");
}

// Both answers close it alike: the wait circle turns until it has slid away.
void PlayVideoConfirm::OnPlayVideo() {
    CommonFunc::loadScreenIndicator(true);
    Hide();
}

void PlayVideoConfirm::OnCancel() {
    OnPlayVideo();
}

// Undoes what `present` and `OnPlayVideo` did; without it the farm would stay covered.
void PlayVideoConfirm::onClosed() {
    CommonFunc::loadScreenIndicator(false);
    parentBase.uncover();
}

} // namespace grelo
