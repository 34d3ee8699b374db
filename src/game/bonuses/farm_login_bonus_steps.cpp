#include "game/bonuses/farm_login_bonus_steps.h"

#include <algorithm>
#include <array>

#include "game/core/text.h"
#include "game/data/master/item_texts.h"
#include "game/ui/widgets/number_font_texture.h"

namespace grelo {
namespace {

constexpr std::size_t picUpCount = 5;
/// Across the window, however few steps there are.
constexpr std::array<float, picUpCount> listsPosY{0.14f, 0.32f, 0.5f, 0.68f, 0.86f};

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

/// A number of days centred on `centre`; with `onward` a wave mark follows.
void addDays(const View& view, const DayLettering& lettering, int days, Vec2 centre, bool onward = false) {
    const View line = view.group("days");
    auto& number = line.number("number", lettering.digits).setInfo(days, 1).atPoint(centre, Anchor::MiddleLeft);
    const Widget* end = &line.picture("sign", lettering.sign).rightOf(number);
    if (onward) end = &line.picture("wave", "num_000_10").rightOf(*end);
    line.node().moveBy({(centre.x - end->bounds().xMax()) / 2, 0});
}

void addAmount(const View& cell, const LoginBonusItemInfo& step, const Widget& reward, int fontSize) {
    cell.text("num", CommonFunc::getHaveItemNumTexture(step.kind, step.num), fontSize)
        .on(reward, 1.05f, 0.08f, Anchor::MiddleRight)
        .outlined();
}

} // namespace

FarmLoginBonusSeries::FarmLoginBonusSeries() : LoginBonusPopup(windowStyle()) {}

FarmLoginBonusSeries::Span FarmLoginBonusSeries::spanOf(const LoginBonusInfo& record) {
    const auto& steps = record.lists;
    if (steps.empty()) return {};
    const auto found = std::ranges::find(steps, record.step, &LoginBonusItemInfo::cond);
    const std::size_t today = std::min(static_cast<std::size_t>(found - steps.begin()), steps.size() - 1);
    const std::size_t shown = std::min(picUpCount, steps.size());
    const std::size_t first = std::min(today, steps.size() - shown);
    return {first, first + shown, today};
}

void FarmLoginBonusSeries::InitView(const View& view) {
    addTitleAndButton(view, "parts_116", bind(&Popup::Hide));
    addSteps(view);
    addDays(view, brightDays, login.step, view.at(0.5f, 0.45f));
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
    for (std::size_t index = span.first; index < span.last; ++index) {
        const LoginBonusItemInfo& step = login.lists[index];
        const View cell = view.group("step", view.part({listsPosY.at(index - span.first), 0.69f}, {0.16f, 0.35f}));
        cell.frame("panel", "parts_119");
        auto& reward = addReward(cell, step.kind, step.id, 108).at(0.5f, 0.62f);
        if (index < span.today) addStamp(cell, "Image/GUI/Item/stamp", reward);
        if (index == span.today) stampOnArrival(reward);
        addAmount(cell, step, reward, 46);
        addDays(cell, paleDays, step.cond, cell.at(0.5f, 0.17f), step.cond == login.lists.back().cond);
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
    if (!steps.empty()) stampOnArrival(addCell(view, steps[0], "parts_174", 0.25f));
    if (steps.size() > 1) {
        addCell(view, steps[1], "parts_175", 0.75f);
    } else {
        view.text("explain1", T::_("FarmLoginBonusTotal#688"), 54).at(0.75f, 0.5f).spaced(1.25f);
    }
}

Widget& FarmLoginBonusTotal::addCell(const View& view, const LoginBonusItemInfo& step, const char* label, float x) {
    const View cell = view.group("step", view.part({x, 0.55f}, {0.29f, 0.43f}));
    cell.frame("panel", "parts_119");
    cell.picture("label", label).at(0.5f, 0.99f);
    auto& reward = addReward(cell, step.kind, step.id, 120).at(0.5f, 0.6f);
    addAmount(cell, step, reward, 55);
    cell.text("name", CommonFunc::setLoginBonusItemText({step.kind, step.id, step.num}), 52)
        .at(0.5f, 0.275f)
        .bold()
        .fitted(0.88f * cell.width());
    addDays(cell, brightDays, step.cond, cell.at(0.5f, 0.13f));
    return reward;
}

} // namespace grelo
