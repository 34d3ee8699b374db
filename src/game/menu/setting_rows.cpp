#include "game/menu/setting_rows.h"

#include "game/ui/kit/on_off_switch.h"
#include "game/ui/kit/scroller.h"

namespace grelo {
namespace {

constexpr float rowHeight = 76;
/// A fraction of the row's width.
constexpr float margin = 0.06f;
constexpr Vec2 switchPlace{0.846f, 0.5f};

} // namespace

View SettingRows::title(std::string name, std::string text) {
    const bool first = list_.length() == 0;
    const View row = list_.append(std::move(name), rowHeight);
    if (!first) row.picture("rule", "parts_106").sized(row.width() * (1 - margin), 3).at(0.5f, 1);
    row.text("title", std::move(text), 52).bold().fitted(row.width() * 0.62f).at(margin, 0.5f, Anchor::MiddleLeft);
    return row;
}

void SettingRows::toggle(std::string name, std::string text, bool on, Callback<bool> onChange) {
    title(std::move(name), std::move(text)).add<OnOffSwitch>("switch", switchPlace, on, std::move(onChange));
}

void SettingRows::button(const std::string& name, std::string text, Action action) {
    addButton(title(name, std::move(text)), name + "Btn", "button_196", std::move(action));
}

GUI3DTextureBase& SettingRows::addButton(const View& row, std::string name, std::string_view picture, Action action) {
    auto& button = row.button(std::move(name), picture, std::move(action)).scaled(0.86f).sound("tap");
    return button.at(1 - margin, 0.5f, Anchor::MiddleRight);
}

void SettingRows::explanation(std::string text) {
    constexpr float gapBelow = 12;
    const View box = list_.append("explanation", 0);
    auto& words = box.text("text", std::move(text), 42).wrapped(box.width() * (1 - 2 * margin));
    words.colored(Palette::outline).at(margin, 1, Anchor::UpperLeft);
    list_.setLength(list_.length() + words.height() + gapBelow);
}

} // namespace grelo
