/*
 * Shows what the drawn sweepstakes brought, as one list with the won items on top. show folds the
 * raw results into one row for each item before opening, and InitView lays out the window and has
 * setGetItemList write the rows. The headers in the list rely on the order that foldResults
 * leaves.
 */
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

// Two results are the same item when both kind and id agree: amounts of 2 and 3 of one item become
// a single row with 5. The later result adds its amount and leaves the row's isWon alone.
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
    // Higher isWon values come first. The sort is stable, so rows with the same value keep the
    // order in which their items first appeared.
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
    // The box is measured on the screen and then expressed within the window, so that the
    // fractions given to its texts and buttons refer to the box.
    const View screen = screenView();
    // Texts and buttons stand by fractions of the result box, which is taller than the window drawn around the list.
    const View box = view.within(screen.part({0.5f, 0.53f}, {0.427815f, 0.96291f}));
    view.picture("titleImage", "parts_sweeps_logo").at(0.5f, 0.975f);
    box.text("title", T::_("FarmSweepstakesResult#318"), 65).at(0.5f, 0.75f, Anchor::UpperCenter).bold();
    const ScrollerStyle listStyle{.area = screen.part({0.5f, 0.5f}, {0.46f, 0.4f}), .background = "parts_064"};
    setGetItemList(view.add<Scroller>("list", listStyle));
    box.text("explanation", T::_("FarmSweepstakesResult#331"), 52)
        .at(0.5f, 0.25f, Anchor::UpperCenter)
        .fitted(0.88f * view.width());
    box.button("giftBtn", "button_172", goToGiftBox).at(0.25f, 0.12f).sound("tap");
    box.button("okBtn", "button_118", bind(&Popup::Hide)).at(0.75f, 0.12f).sound("tap");
}

void FarmSweepstakesResult::setGetItemList(Scroller& list) const {
    std::optional<int> section;
    for (const ShowResultSweepstakes& item : showItemList) {
        // The section starts out empty, which differs from any number, so the first row gets a
        // header too. After that a header comes where isWon changes: values of 1, 1, 0 put one
        // before the first row and one before the third. Unsorted rows would repeat the headers.
        if (std::exchange(section, item.isWon) != item.isWon) {
            list.append("header", rowPitch + 8).picture("picture", item.isWon != 0 ? "parts_185" : "parts_186");
        }
        const std::string amount = CommonFunc::getItemNum(item.item_kind, item.total_num, item.item_id);
        // For some kinds the amount text already names the item, and adding the name would say it
        // twice.
        const std::string text =
            CommonFunc::amountNamesItem(item.item_kind)
                ? amount
                : T::_("FarmSweepstakesResult#496", CommonFunc::getItemName(item.item_kind, item.item_id), amount);
        const View row = list.append("row", rowPitch);
        row.text("text", text, 52).fitted(0.88f * row.width());
    }
}

} // namespace grelo
