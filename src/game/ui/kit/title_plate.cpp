#include "game/ui/kit/title_plate.h"

namespace grelo {

TitlePlate::TitlePlate(const View& view, std::string title, int fontSize) {
    auto& titleBG = view.picture("titleBG", "parts_096_4").at(0.5f, 0.9431f);
    titleText_ = view.text("titleText", "", fontSize).bold().fitted(titleBG.width() * 0.72f).on(titleBG);
    titleDeco0_ = view.picture("titleDeco0", "parts_115").scaled(-1, 1);
    titleDeco1_ = view.picture("titleDeco1", "parts_115");
    setTitle(std::move(title));
}

void TitlePlate::setTitle(std::string title) {
    titleText_->ChangeText(std::move(title));
    const float gap = titleDeco1_->width() * 0.75f;
    titleDeco0_->on(*titleText_, 0).moved(-gap, 0);
    titleDeco1_->on(*titleText_, 1).moved(gap, 0);
}

} // namespace grelo
