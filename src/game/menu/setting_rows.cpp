/*
 * Appends rows to a scrolled list, with titles and controls aligned by two column positions shared
 * by all rows. Titles and headings differ only in height, and a switch or button is added to the
 * row that a title returns. An explanation is sized afterwards, from its wrapped text.
 */
#include "game/menu/setting_rows.h"

#include "game/ui/kit/on_off_switch.h"
#include "game/ui/kit/scroller.h"

namespace grelo {
namespace {

constexpr float rowHeight = 76;
/// Half a control's width and a little air, so that a long title shrinks before it reaches the control.
constexpr float controlRoom = 80;

} // namespace

View SettingRows::titled(std::string name, std::string text, float height) {
    const View row = list_.append(std::move(name), height);
    // The columns are fractions of the row's width. With titles at 0.05 and controls at 0.8, a row
    // 1000 wide leaves 750 - 80 = 670 for the title.
    const float room = row.width() * (columns_.control - columns_.title) - controlRoom;
    row.text("title", std::move(text), 52).fitted(room).at(columns_.title, 0.5f, Anchor::MiddleLeft);
    return row;
}

View SettingRows::title(std::string name, std::string text) {
    return titled(std::move(name), std::move(text), rowHeight);
}

void SettingRows::heading(std::string name, std::string text) {
    // A heading is lower than a row, at about 50.7.
    titled(std::move(name), std::move(text), rowHeight * 2 / 3);
}

View SettingRows::row(std::string name) {
    return list_.append(std::move(name), rowHeight);
}

void SettingRows::toggle(std::string name, std::string text, bool on, Callback<bool> onChange) {
    title(std::move(name), std::move(text))
        .add<OnOffSwitch>("switch", Vec2{columns_.control, 0.5f}, on, std::move(onChange));
}

void SettingRows::button(const std::string& name, std::string text, Action action) {
    // The name serves both the row and its button, so it is copied here and not moved as in
    // toggle.
    addButton(title(name, std::move(text)), name + "Btn", "button_196", std::move(action));
}

GUI3DTextureBase& SettingRows::addButton(const View& row, std::string name, std::string_view picture, Action action,
                                         float x) {
    return row.button(std::move(name), picture, std::move(action)).at(x, 0.5f).sound("tap");
}

void SettingRows::explanation(std::string text) {
    constexpr float gapBelow = 12;
    // The height is unknown until the text has been wrapped, so the box starts with none. The
    // words hang down from its top edge, and the list is then lengthened to hold them: words 100
    // high add 112.
    const View box = list_.append("explanation", 0);
    // Leaves the title column's margin on both sides: at 0.05 the words get 0.9 of the width.
    auto& words = box.text("text", std::move(text), 46).wrapped(box.width() * (1 - 2 * columns_.title));
    words.aligned(TextAlignment::Center).at(0.5f, 1, Anchor::UpperCenter);
    list_.setLength(list_.length() + words.height() + gapBelow);
}

} // namespace grelo
