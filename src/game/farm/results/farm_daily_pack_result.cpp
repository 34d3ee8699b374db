/*
 * Shows one line for each daily pack, the picture of one of them and the gold of all together.
 * show stores the packs before opening, and InitView builds the whole window from them in one
 * pass.
 */
#include "game/farm/results/farm_daily_pack_result.h"

#include "game/core/define_names.h"
#include "game/ui/destinations.h"

namespace grelo {

FarmDailyPackResult::FarmDailyPackResult() : Popup({.size = {0.513378f, 0.785619f}, .layer = LayerName::GUI}) {}

void FarmDailyPackResult::show(std::map<int, UserDailyPack> packs) {
    packs_ = std::move(packs);
    open();
}

void FarmDailyPackResult::InitView(const View& view) {
    std::string lines;
    std::int64_t total = 0;
    for (const auto& [id, pack] : packs_) {
        // The break goes between lines, so the text neither starts nor ends with an empty one.
        if (!lines.empty()) lines += '\n';
        lines += T::_("FarmDailyPackResult#283", pack.name, pack.cnt, pack.num, pack.gold);
        total += pack.gold;
    }

    // It hangs from the screen's top edge.
    screenView().picture("titleImg", "parts_dailypack_title_01").at(0.5f, 1, Anchor::UpperCenter);
    const auto& plate = view.frame("plate", "parts_069", view.part({0.5f, 0.61f}, {0.9f, 0.46f}));
    // The map is sorted by id, so the last entry has the highest: of packs 3, 5 and 8, pack 8
    // gives the picture. An empty map has no last entry, which is why show needs at least one
    // pack.
    const UserDailyPack& newest = packs_.rbegin()->second;
    view.picture("itemImg", "item_s")
        .at(0.2f, 0.58f)
        .setShopTexture(newest.imagePath, ItemKind::Gold, 0, TextureSizeKind::S, 0, newest.imageVersion);
    view.text("nameText", T::_("FarmDailyPackResult#199"), 48)
        .at(0.35f, 0.6f, Anchor::MiddleLeft)
        .spaced(1.5f)
        .fitted(0.59f * view.width(), 0.9f * plate.height())
        .ChangeText(lines);
    view.text("explainText", T::_("FarmDailyPackResult#227", AppDefine::GOLD_NAME()), 52)
        .at(0.5f, 0.3f, Anchor::UpperCenter)
        .bold()
        .fitted(0.9f * view.width())
        .ChangeText(T::_("FarmDailyPackResult#293", AppDefine::GOLD_NAME(), total));
    // The window stays until the scene has gone, so that the entry checks do not go on meanwhile.
    view.button("warehouseBtn", "button_172", goToGiftBox).at(0.25f, 0.15f).sound("tap");
    view.button("yesBtn", "button_118", bind(&Popup::Hide)).at(0.75f, 0.15f).sound("tap");
}

} // namespace grelo
