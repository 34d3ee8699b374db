#include "game/shop/farm_sweepstakes_result.h"

#include <algorithm>
#include <optional>

#include "game/core/text.h"
#include "game/data/master/item_texts.h"
#include "game/ui/destinations.h"
#include "game/ui/kit/scroller.h"

namespace grelo {
namespace {

constexpr float rowPitch = 43;

} // namespace

std::vector<ShowResultSweepstakes> foldResults(const std::vector<ResultSweepstakes>& results) {
    std::vector<ShowResultSweepstakes> rows;
    for (const ResultSweepstakes& result : results) {
        const auto same = std::ranges::find_if(rows, [&result](const ShowResultSweepstakes& row) {
            return row.item_kind == result.item_kind && row.item_id == result.item_id;
        });
        if (same != rows.end()) {
            same->total_num += result.total_item_num;
        } else {
            rows.push_back({result.item_kind, result.item_id, result.total_item_num, result.won});
        }
    }
    std::ranges::stable_sort(rows, std::greater(), &ShowResultSweepstakes::isWon);
    return rows;
}

FarmSweepstakesResult::FarmSweepstakesResult()
    : Popup({.size = {0.48f, 0.84f}, .frame = "window_008_0", .hidesMenu = true, .centre = {0.5f, 0.53f}}) {}

void FarmSweepstakesResult::show(const std::vector<ResultSweepstakes>& results) {
    showItemList = foldResults(results);
    open();
}

void FarmSweepstakesResult::InitView(const View& view) {
    view.picture("titleImage", "parts_sweeps_logo").at(0.5f, 0.975f);
    view.text("title", T::_("FarmSweepstakesResult#318"), 60).at(0.5f, 0.85f).bold();
    const ScrollerStyle listStyle{.area = view.part({0.5f, 0.55f}, {0.86f, 0.48f}), .background = "parts_064"};
    setGetItemList(view.add<Scroller>("list", listStyle));
    view.text("explanation", T::_("FarmSweepstakesResult#331"), 48).at(0.5f, 0.245f).fitted(0.88f * view.width());
    view.button("giftBtn", "button_172", goToGiftBox).at(0.27f, 0.12f).sound("tap");
    view.button("okBtn", "button_118", bind(&Popup::Hide)).at(0.73f, 0.12f).sound("tap");
}

void FarmSweepstakesResult::setGetItemList(Scroller& list) const {
    std::optional<int> section;
    for (const ShowResultSweepstakes& item : showItemList) {
        if (std::exchange(section, item.isWon) != item.isWon) {
            list.append("header", rowPitch + 8).picture("picture", item.isWon != 0 ? "parts_185" : "parts_186");
        }
        // An amount of money or gold names its unit already, and stands alone so that it stays centred.
        const bool currency = item.item_kind == ItemKind::Money || item.item_kind == ItemKind::Gold;
        const std::string amount = CommonFunc::getItemNum(item.item_kind, item.total_num, item.item_id);
        const std::string text =
            currency ? amount
                     : T::_("FarmSweepstakesResult#496", CommonFunc::getItemName(item.item_kind, item.item_id), amount);
        const View row = list.append("row", rowPitch);
        row.text("text", text, 52).fitted(0.88f * row.width());
    }
}

} // namespace grelo
