/*
 * Builds a pop-up that names the spouse and the money earned, with one button that hides it.
 */
#include "game/couple/spouse_harvest_result.h"

#include "game/core/define_names.h"

namespace grelo {

SpouseHarvestResult::SpouseHarvestResult()
    : Popup({.size = {0.45962f, 0.79791f}, .frame = "window_029", .layer = LayerName::GUI}) {}

void SpouseHarvestResult::show(std::string spouseName, std::int64_t money) {
    // InitView() puts both values into its texts, so they are stored before the pop-up opens.
    spouseName_ = std::move(spouseName);
    money_ = money;
    open();
}

void SpouseHarvestResult::InitView(const View& view) {
    // Both texts are fitted to 88% of the pop-up's width, which leaves a margin for long names and
    // large sums.
    const float width = 0.88f * view.width();
    view.picture("title", "parts_070").at(0.5f, 0.95f);
    view.text("explainText00", T::_("SpouseHarvestResult#254", spouseName_, AppDefine::ITEM_KIND_CROP_NAME()), 54)
        .at(0.5f, 0.7f, Anchor::UpperCenter)
        .verbatim()
        .fitted(width);
    view.text("explainText", T::_("SpouseHarvestResult#257", money_, AppDefine::MONEY_UNIT()), 54)
        .at(0.5f, 0.45f, Anchor::UpperCenter)
        .colored(Palette::red)
        .fitted(width);
    view.button("endBtn", "button_193", bind(&Popup::Hide)).at(0.5f, 0.12f).sound("tap");
}

} // namespace grelo
