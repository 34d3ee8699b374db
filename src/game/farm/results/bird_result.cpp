/*
 * Lists the damage birds did to each crop and runs the caller's action once the player closes the
 * window. show stores the crops before it opens the window, because InitView and fillRow read them
 * from there.
 */
#include "game/farm/results/bird_result.h"

#include "engine/base/fault.h"
#include "game/core/define_names.h"

namespace grelo {

BirdResult::BirdResult() : CropListPopup({.size = {0.47535f, 0.87291f}, .layer = LayerName::GUI}) {}

void BirdResult::show(std::vector<CropBirdInfo> crops, Action onEnd) {
    crops_ = std::move(crops);
    onEnd_ = std::move(onEnd);
    open();
}

void BirdResult::InitView(const View& view) {
    std::int64_t damage = 0;
    // The sum only chooses the message: damages of 0 and 3 give 3, so the text for harm appears
    // even though one crop was spared.
    for (const CropBirdInfo& crop : crops_) damage += crop.damage;

    view.text("title", T::_("BirdResult#219"), 60).at(0.5f, 0.95f, Anchor::UpperCenter);
    view.text("explainText", T::_("BirdResult#233", AppDefine::ITEM_KIND_CROP_NAME()), 48)
        .at(0.5f, 0.85f, Anchor::UpperCenter)
        .aligned(TextAlignment::Center)
        .fitted(0.88f * view.width())
        .ChangeText(damage > 0 ? T::_("BirdResult#440", AppDefine::ITEM_KIND_CROP_NAME()) : T::_("BirdResult#439"));
    // The first plate is centred at 0.65 of the height.
    addList(crops_.size(), "parts_029_1", 0.65f + 0.069f, 0.25f);
    view.button("endBtn", "button_193", bind(&BirdResult::OnEnd)).at(0.5f, 0.13f).sound("tap");
}

void BirdResult::fillRow(const View& row, std::size_t index) {
    constexpr int font = 44;
    const CropBirdInfo& crop = at(crops_, index);
    const bool harmed = crop.damage > 0;
    addCrop(row, crop.id, font);
    row.text("damage", T::_("BirdResult#392", crop.damage), font).at(textLeft, lowerLine, Anchor::MiddleLeft);
    row.text("info", T::_("BirdResult#405", harmed ? T::_("BirdResult#407") : T::_("BirdResult#406")), font)
        .at(0.6f, lowerLine, Anchor::MiddleLeft);
}

// The window goes down before the caller's action runs, so whatever that action opens doesn't meet
// it still standing.
void BirdResult::OnEnd() {
    Hide();
    onEnd_();
}

} // namespace grelo
