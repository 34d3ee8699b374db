/*
 * Hangs the title on a background plate and keeps a sprig at each end of it. The sprigs are placed
 * from the text, so each change of title has to go through setTitle.
 */
#include "game/ui/kit/title_plate.h"

#include <cmath>

namespace grelo {

TitlePlate::TitlePlate(const View& view, std::string title, int fontSize) {
    auto& titleBG = view.picture("titleBG", "parts_096_4").at(0.5f, 0.9431f);
    // Long titles take more lines rather than a smaller font.
    titleText_ = view.text("titleText", "", fontSize).wrapped(std::floor(view.width() * 0.95f)).on(titleBG);
    titleDeco0_ = view.picture("titleDeco0", "parts_115").scaled(-1, 1);
    titleDeco1_ = view.picture("titleDeco1", "parts_115");
    // Last, because setTitle uses all three handles.
    setTitle(std::move(title));
}

void TitlePlate::setTitle(std::string title) {
    titleText_->ChangeText(std::move(title));
    // Each sprig moves outward by half its width: one 40 wide moves 20.
    const float gap = titleDeco1_->width() * 0.5f;
    titleDeco0_->on(*titleText_, 0).moved(-gap, 0);
    titleDeco1_->on(*titleText_, 1).moved(gap, 0);
}

} // namespace grelo
