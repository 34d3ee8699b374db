/*
 * Draws two login bonus windows: one with a row of up to five steps of a series, the other with
 * the first two steps of a total-days bonus. Both read the inherited `login` record in InitView
 * and build their cells from the same helpers for panels, amounts and day counts. In the series,
 * spanOf chooses the steps to show and the one that counts as today's, and addSteps stamps them
 * accordingly. Within a cell the order of creation matters, since later pictures lie over earlier
 * ones.
 */
#include "game/bonuses/farm_login_bonus_steps.h"

#include <algorithm>
#include <array>

#include "game/core/text.h"
#include "game/data/master/item_texts.h"
#include "game/ui/widgets/number_font_texture.h"

namespace grelo {
namespace {

// Also the size of listsPosY: raised without new positions there, the added entries would be 0 and
// their steps would sit on the window's left edge.
constexpr std::size_t picUpCount = 5;
/// Across the window, however few steps there are.
constexpr std::array<float, picUpCount> listsPosY{0.14f, 0.32f, 0.5f, 0.68f, 0.86f};

// Digits and sign are kept as a pair so that a day count is never drawn in two letterings.
struct DayLettering {
    const char *digits, *sign;
};
constexpr DayLettering brightDays{"num_001_0", "num_001_11"};
constexpr DayLettering paleDays{"num_000_0", "num_000_11"};

PopupStyle windowStyle() {
    return {.size = {0.82394f, 0.92291f}, .frame = "window_043", .layer = LayerName::GUI};
}

void addTitleAndButton(const View& view, std::string_view title, Action close) {
    view.picture("title", title).at(0.5f, 0.95f);
    view.button("yesBtn", "button_193", std::move(close)).at(0.5f, 0.12f).sound("tap");
}

/// The side of a reward's picture.
constexpr float itemSide = 186;

/// A number of days and its sign, with `onward` a wave mark after them, centred across `base`; the sign's `height`
/// point (its bottom or its middle) stands at the height of `base`.
void addDays(const View& view, const DayLettering& lettering, int days, Vec2 base, Anchor height, bool onward = false) {
    const View line = view.group("days");
    // The sign is placed first because the number is attached to its left and the wave to its
    // right.
    const Widget& sign = line.picture("sign", lettering.sign).atPoint(base, height);
    auto& number = line.number("number", lettering.digits).setInfo(days, 1).leftOf(sign);
    const Widget* end = &sign;
    if (onward) end = &line.picture("wave", "num_000_10").rightOf(sign);
    line.node().moveBy({base.x - (number.bounds().x + end->bounds().xMax()) / 2, 0});
}

/// The panel that hangs from the bottom edge of a reward's picture of that side at `centre`, made first so that it
/// lies behind the picture. Returns the middle of its bottom edge.
Vec2 addPanel(const View& cell, Vec2 centre, float side, float scale) {
    const Rect panel = cell.picture("panel", "parts_119").scaled(scale).atPoint(centre - Vec2(0, side / 2)).bounds();
    return {panel.centre().x, panel.y};
}

void addAmount(const View& cell, const LoginBonusItemInfo& step, const Widget& reward, int fontSize) {
    cell.text("num", CommonFunc::getHaveItemNumTexture(step.kind, step.num), fontSize)
        .on(reward, 0.8891f, 0.1581f, Anchor::MiddleRight)
        .outlined();
}

} // namespace

FarmLoginBonusSeries::FarmLoginBonusSeries() : LoginBonusPopup(windowStyle()) {}

FarmLoginBonusSeries::Span FarmLoginBonusSeries::spanOf(const LoginBonusInfo& record) {
    const auto& steps = record.lists;
    // Has to come first: size() - 1 below would wrap round to a huge number for an empty list.
    if (steps.empty()) return {};
    const auto found = std::ranges::find(steps, record.step, &LoginBonusItemInfo::cond);
    // A step that matches no cond makes found the end of the list, and the clamp then turns it
    // into the last index.
    const std::size_t today = std::min(static_cast<std::size_t>(found - steps.begin()), steps.size() - 1);
    const std::size_t shown = std::min(picUpCount, steps.size());
    // The row begins with today's step unless too few follow to fill it. Of 7 steps, today at
    // index 1 gives 1 to 5; today at index 4 is held back to 2 and gives 2 to 6. With five steps
    // or fewer it begins at 0.
    const std::size_t first = std::min(today, steps.size() - shown);
    return {first, first + shown, today};
}

void FarmLoginBonusSeries::InitView(const View& view) {
    addTitleAndButton(view, "parts_116", bind(&Popup::Hide));
    addSteps(view);
    addDays(view, brightDays, login.step, view.at(0.5f, 0.45f), Anchor::MiddleLeft);
    // The translated wording is replaced by the record's own text at the end of the chain.
    view.text("explain0", T::_("FarmLoginBonusSeries#325"), 54)
        .at(0.5f, 0.35f, Anchor::UpperCenter)
        .aligned(TextAlignment::Center)
        .spaced(1.25f)
        .fitted(0.88f * view.width(), 0.19f * view.height())
        .ChangeText(login.text);
    // The server's text says all; the second line keeps only its general wording's place.
    view.text("explain1", T::_("FarmLoginBonusSeries#339"), 54).at(0.5f, 0.25f).ChangeText("");
}

void FarmLoginBonusSeries::addSteps(const View& view) {
    const Span span = spanOf(login);
    const float side = 0.8f * itemSide;
    for (std::size_t index = span.first; index < span.last; ++index) {
        const LoginBonusItemInfo& step = login.lists[index];
        const View cell = view.group("step");
        // Positions count from the start of the span: for a span from 2, index 2 stands at 0.14
        // and index 6 at 0.86.
        const Vec2 centre = view.at(listsPosY.at(index - span.first), 0.73f);
        const Vec2 panelBottom = addPanel(cell, centre, side, 1);
        auto& reward = addReward(cell, step.kind, step.id, side).atPoint(centre);
        // Steps before today's carry their stamp from the start, today's gets it through
        // stampOnArrival, and later ones have none.
        if (index < span.today) addStamp(cell, "Image/GUI/Item/stamp", reward, 0.8f * stampSide);
        if (index == span.today) stampOnArrival(reward, 0.8f * stampSide);
        addAmount(cell, step, reward, 46);
        // The wave follows only the days of the record's last step, which may lie outside the row
        // shown.
        addDays(cell, paleDays, step.cond, panelBottom, Anchor::LowerLeft, step.cond == login.lists.back().cond);
    }
}

FarmLoginBonusTotal::FarmLoginBonusTotal() : LoginBonusPopup(windowStyle()) {}

void FarmLoginBonusTotal::InitView(const View& view) {
    addTitleAndButton(view, "parts_117", bind(&Popup::Hide));
    view.picture("arrow", "parts_176").at(0.5f, 0.52f);
    view.text("explain0", T::_("FarmLoginBonusTotal#678", login.step), 54)
        .at(0.5f, 0.32f, Anchor::UpperCenter)
        .aligned(TextAlignment::Center);

    const auto& steps = login.lists;
    if (!steps.empty()) addCell(view, steps[0], "parts_174", 0.25f);
    // Without a second step a text fills the right half. An empty record shows that text too, with
    // the left half bare.
    if (steps.size() > 1) {
        addCell(view, steps[1], "parts_175", 0.75f);
    } else {
        view.text("explain1", T::_("FarmLoginBonusTotal#688"), 54).at(0.75f, 0.5f).spaced(1.25f);
    }
}

// `step` has to refer to the element inside login.lists, not to a copy, because the stamp at the
// end is decided by its address.
void FarmLoginBonusTotal::addCell(const View& view, const LoginBonusItemInfo& step, const char* label, float x) {
    const View cell = view.group("step");
    const float side = 1.2f * itemSide;
    const Vec2 centre = view.at(x, 0.55f);
    addPanel(cell, centre, side, 1.44f);
    auto& reward = addReward(cell, step.kind, step.id, side).atPoint(centre);
    auto& tag = cell.picture("label", label);
    // Half the label's height would set it exactly on the picture's top edge; 0.4 lets it overlap
    // by a tenth of its height.
    tag.atPoint(centre + Vec2(0, side / 2 + 0.4f * tag.height()));
    addAmount(cell, step, reward, 55);
    // The picture ends at half its side, so the name's centre lies 0.24 of the side below the
    // edge, over the panel made earlier.
    const Vec2 name = centre - Vec2(0, 0.74f * side);
    cell.text("name", CommonFunc::setLoginBonusItemText({step.kind, step.id, step.num}), 52)
        .atPoint(name)
        .bold()
        .fitted(0.9f * side);
    // The day stands below the name, the pair of number and sign centred under it.
    addDays(cell, brightDays, step.cond, name - Vec2(0, 0.08f * view.height()), Anchor::MiddleLeft);
    // Only the first of the two steps is stamped; the second is still ahead.
    if (&step == &login.lists.front()) stampOnArrival(reward, 1.1f * stampSide);
}

} // namespace grelo
