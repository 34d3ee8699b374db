#include "game/farm/actions/play_video_confirm.h"

#include "game/core/text.h"
#include "game/farm/farm_screen.h"

namespace grelo {

PlayVideoConfirm::PlayVideoConfirm(FarmScreen& farm)
    : Popup({.size = {0.47535f, 0.57291f}, .layer = LayerName::GUI}), parentBase(farm) {}

void PlayVideoConfirm::InitView(const View& view) {
    view.text("explainObj", T::_("PlayVideoConfirm#199"), 52).at(0.5f, 0.6f);
    view.button("yesBtn", "button_022", bind(&Popup::Hide)).at(0.72f, 0.2f).sound("tap");
    view.button("endBtn", "button_023", bind(&Popup::Hide)).at(0.28f, 0.2f).sound("tap");
}

void PlayVideoConfirm::onClosed() {
    parentBase.uncover();
}

} // namespace grelo
