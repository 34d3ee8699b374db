/*
 * Lets the player pick one entry from a two-column list and gives the pick to a callback. open()
 * stores the starting choice, the mode and the callback; a tap changes only the stored choice and
 * rebuilds the list, so the mark follows it. The end button hides the window and reports whatever
 * is stored then.
 */
#include "game/couple/marriage_status_popup.h"

#include "game/core/text.h"
#include "game/data/master/item_texts.h"
#include "game/ui/sound_player.h"

namespace grelo {

const std::vector<int>& MarriageStatusPopup::displayOrder() {
    static const std::vector<int> order{0, 1, 6, 7, 8, 9, 10, 2, 3, 4, 5, 11, 12, 13};
    return order;
}

MarriageStatusPopup::MarriageStatusPopup()
    : Popup({.size = {0.7f, 0.87291f}, .layer = LayerName::PopUp, .depth = -7, .hidesMenu = true}) {}

void MarriageStatusPopup::open(int selectId, Mode mode, Callback<int> onEnd) {
    selectId_ = selectId;
    mode_ = mode;
    onEnd_ = std::move(onEnd);
    Popup::open();
}

void MarriageStatusPopup::InitView(const View& view) {
    list_ = view.group("List");
    view.button("endBtn", "button_193", bind([this] {
                    Hide();
                    onEnd_(selectId_);
                }))
        .at(0.5f, 0.125f)
        .sound("back");
    setList();
}

/// Two columns, filled row by row from the top left, a little above the window's centre; the chosen stance is
/// marked and cannot be pressed.
void MarriageStatusPopup::setList() {
    list_.clear();
    std::vector<int> shown;
    for (const int stance : displayOrder()) {
        // Stance 0 is dropped in Own mode, which leaves 13 entries instead of 14; both counts fill
        // seven rows.
        if (stance != 0 || mode_ != Mode::Own) shown.push_back(stance);
    }
    const float width = list_.width() / 2.5f;
    const Vec2 picture = GUI3DTextureBase::facesOf("btn_cmn_001").front().size();
    // One row is a button's height, in fractions of the window.
    const float row = width * picture.y / picture.x / list_.height();
    // With 14 entries the first row lies 14 / 3.6 = 3.89 rows above the middle and the seventh
    // 2.11 below it, so the block's centre is 0.89 of a row above the window's.
    const float top = 0.5f + row * static_cast<float>(shown.size()) / 3.6f;
    for (std::size_t entry = 0; entry < shown.size(); ++entry) {
        const int stance = shown[entry];
        // 1 / 4.25 is about 0.235, which puts the columns at 0.265 and 0.735 of the width.
        const float x = 0.5f + (entry % 2 == 0 ? -1 : 1) / 4.25f;
        const float y = top - row * static_cast<float>(entry / 2);
        const std::string name = "listBtn" + std::to_string(stance);
        auto& button =
            stance == selectId_
                ? list_.picture(name, "btn_cmn_001_3")
                : list_.button(name, "btn_cmn_001", bind([this, stance] { OnListTap(stance); })).sound("tap");
        button.sized(width, width * picture.y / picture.x).at(x, y);
        list_.text("listTitle" + std::to_string(stance), CommonFunc::getMarriageStatsuName(stance), 48)
            .on(button)
            .fitted(0.9f * button.width());
    }
}

void MarriageStatusPopup::OnListTap(int stance) {
    selectId_ = stance;
    setList();
}

} // namespace grelo
