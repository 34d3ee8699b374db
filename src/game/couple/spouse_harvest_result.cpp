#include "game/couple/spouse_harvest_result.h"

#include "game/core/define_names.h"

namespace grelo {

SpouseHarvestResult::SpouseHarvestResult()
    : Popup({.size = {0.45962f, 0.79791f}, .frame = "window_029", .layer = LayerName::GUI}) {}

void SpouseHarvestResult::show(std::string spouseName, std::int64_t money) {
    spouseName_ = std::move(spouseName);
    money_ = money;
    open();
}

void SpouseHarvestResult::InitView(const View& view) {
    const float width = 0.88f * view.width();
    view.picture("title", "parts_070").at(0.5f, 0.95f);
    view.picture("emblem", "couple_harvest").at(0.5f, 0.71f);
    view.text("explainText00", T::_("SpouseHarvestResult#254", spouseName_, AppDefine::ITEM_KIND_CROP_NAME()), 52)
        .at(0.5f, 0.47f)
        .verbatim()
        .spaced(1.2f)
        .fitted(width);
    view.text("explainText", T::_("SpouseHarvestResult#257", money_, AppDefine::MONEY_UNIT()), 56)
        .at(0.5f, 0.3f)
        .colored(Palette::red)
        .bold()
        .fitted(width);
    view.button("endBtn", "button_193", bind(&Popup::Hide)).at(0.5f, 0.13f).sound("tap");
}

} // namespace grelo
