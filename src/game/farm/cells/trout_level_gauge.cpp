/*
 * Builds the gauge once from a cell's record. Progress is counted from baseExp, not from zero, and
 * the experience values are taken as seconds, which is why the text can show them as hours. The
 * background picture sets the panel's size, which placeBelow() later needs to find the centre.
 */
#include "game/farm/cells/trout_level_gauge.h"

#include <fmt/format.h>

#include <algorithm>

#include "game/core/date_time.h"
#include "game/core/text.h"
#include "game/data/records/farm_cells.h"

namespace grelo {
namespace {

constexpr int fontSize = 40;
constexpr float rowHeight = 0.5681f;

} // namespace

TroutLevelGauge::TroutLevelGauge(const View& view, const UserField& field) {
    const TimeSpan done{std::int64_t{field.nowExp} - field.baseExp};
    const TimeSpan needed{std::int64_t{field.nextExp} - field.baseExp};

    auto& baseBG = view.picture("baseBG", "parts_147").atPoint({0, 0});
    size_ = baseBG.size();
    const View panel = baseBG.inside();
    panel.text("levelText", fmt::format("{:03}", field.level), fontSize).at(0.26f, rowHeight);
    const auto& bar = panel.picture("expBarBG", "parts_148_0").at(0.3414f, rowHeight, Anchor::MiddleLeft);
    if (done.totalSeconds > 0) {
        // Testing done >= needed first also keeps the divisor positive, since done is above zero
        // here.
        const float share =
            done >= needed ? 1 : static_cast<float>(done.totalSeconds) / static_cast<float>(needed.totalSeconds);
        auto& fill = panel.picture("expBar", "parts_148_1");
        const Borders ends = fill.sprite().picture.borders();
        const float shortest = ends.left + ends.right;
        // The fill starts at the width of its two end borders, so they are not squeezed. With a
        // bar of 200, ends of 10 each and a share of 0.25, it is 20 + 0.25 * 180 = 65 wide.
        fill.sized(shortest + share * (bar.width() - shortest), bar.height()).on(bar, 0, 0.5f, Anchor::MiddleLeft);
    }
    panel.text("expText", T::_("TroutLevelGauge#145"), fontSize)
        .at(0.97f, rowHeight, Anchor::MiddleRight)
        .ChangeText(T::_("TroutLevelGauge#207", done.totalHours(), needed.totalHours()));
}

std::string TroutLevelGauge::calcTimeView(int secTime) {
    constexpr int day = 86400, hour = 3600, minute = 60;
    // The minutes are dropped here: 93784 seconds give "01d02h".
    if (secTime > day) return fmt::format("{:02}d{:02}h", secTime / day, secTime % day / hour);
    return fmt::format("{:02}h{:02}m", secTime / hour, secTime % hour / minute);
}

void TroutLevelGauge::placeBelow(const Widget& button) {
    // The node is the panel's centre, so a panel of 300 by 80 under a corner at (50, 200) goes to
    // (200, 160).
    node().moveTo(button.bounds().min() + Vec2(size_.x, -size_.y) / 2.0f);
}

} // namespace grelo
