/*
 * Lays out a popup with an item's name, picture and texts above a row of buttons, and lets its
 * opener fill it in. InitView creates the widgets and stores handles to them, so the setters need
 * it to have run first. The window starts as a Yes and No question; setCaution turns it into a
 * notice with one close button. During the sowing lesson an arrow points at Yes.
 */
#include "game/farm/actions/detail_window.h"

#include <cmath>

#include "game/core/define_names.h"
#include "game/core/layers.h"
#include "game/core/screen_geometry.h"
#include "game/data/master/item_texts.h"
#include "game/data/object_effects.h"
#include "game/farm/actions/batch_guide.h"
#include "game/ui/object_effect_icon.h"
#include "game/ui/pointing_arrow.h"

namespace grelo {

DetailWindow::DetailWindow()
    : Popup({.size = {0.40375f, 0.87291f}, .frame = "window_002_0", .layer = LayerName::GUI}) {}

void DetailWindow::InitView(const View& view) {
    const float width = std::floor(0.85f * view.width());
    itemName = view.text("itemName", T::_("DetailWindow#250"), 46).at(0.5f, 0.96f, Anchor::UpperCenter).fitted(width);
    auto& frame = view.picture("itemBG", "item_m").at(0.5f, 0.7f);
    itemImg = view.picture("itemImg", "Image/null").sized(frame.size() * 0.72f).on(frame);
    // Created with crop id 0 as a placeholder; setInfo decides whether it is shown.
    rankHarvestIcon = CommonFunc::setCropRankHarvestIcon(0, ItemKind::Crop, *itemImg);

    // Each text hangs from its top; a long one shrinks before it reaches the next.
    const auto paragraph = [&](const char* name, std::string text, int fontSize, float top, float bottom,
                               TextAlignment lines) -> GUI3DTextBase& {
        auto& widget = view.text(name, std::move(text), fontSize).at(0.5f, top, Anchor::UpperCenter).aligned(lines);
        // The room for a text is the gap between its top and the next one's: itemExplain gets 0.5
        // - 0.35 = 0.15 of the view's height.
        return widget.wrapped(width).fitted(width, (top - bottom) * view.height());
    };
    itemExplain = paragraph("itemExplain", T::_("DetailWindow#280"), 44, 0.5f, 0.35f, TextAlignment::Left);
    wndExplain = paragraph("wndExplain", T::_("DetailWindow#294"), 42, 0.35f, 0.25f, TextAlignment::Center);
    wndCaution = paragraph("wndCaution", "", 42, 0.25f, 0.17f, TextAlignment::Center).colored(Palette::red);

    constexpr float buttonY = 0.12f;
    yesBtn = view.button("yesBtn", "button_022").at(0.75f, buttonY);
    noBtn = view.button("noBtn", "button_023").at(0.25f, buttonY);
    // Centred between the places of Yes and No, and hidden until setCaution swaps it in for them.
    endBtn = view.button("endBtn", "button_193").at(0.5f, buttonY).hidden();
    // Outside the lesson this stays null, which onLeaving tests for.
    tutoCursor = nullptr;
    if (!isSowingLesson()) return;
    // Its tip stands just off the lower right corner of Yes, and the menu bar, which covers the window's foot, is not
    // to hide it.
    Node& arrow = addPointingArrow(view, view.at(0.95f, 0.02f), 0.75f * screenGeometry().m_ScaleGUI);
    arrow.SetLayerRecursively(LayerName::ShortMenu);
    tutoCursor = arrow;
}

void DetailWindow::onLeaving() {
    // At once: the arrow is not to ride the window out.
    if (tutoCursor) tutoCursor->setActive(false);
}

void DetailWindow::setInfo(ItemKind kind, int id, std::string itmExplain, std::string explain) {
    const std::string unit = kind == ItemKind::Crop ? AppDefine::CROP_RANK_SEED_UNIT() : "";
    itemName->ChangeText(CommonFunc::getItemName(kind, id) + unit);
    itemImg->setItemImageTexture("", kind, id, TextureSizeKind::S);
    // The kind is tested first, so an id is looked up as a crop only when it belongs to a crop
    // kind.
    rankHarvestIcon->shown(isCropKind(kind) && CommonFunc::isRankHarvestCrop(id));
    itemExplain->ChangeText(std::move(itmExplain));
    wndExplain->ChangeText(std::move(explain));
}

// Call it after setInfo if both are needed: setInfo changes neither this text nor which buttons
// are visible.
void DetailWindow::setCaution(std::string caution) {
    wndCaution->ChangeText(std::move(caution));
    yesBtn->hide();
    noBtn->hide();
    endBtn->show();
}

void DetailWindow::ChangeYesBtnFunc(Action action) {
    yesBtn->setAction(std::move(action));
}

void DetailWindow::ChangeNoBtnFunc(Action action) {
    // No takes a copy because the close button still needs the action; moving it here would leave
    // endBtn with a moved-from one.
    noBtn->setAction(action);
    endBtn->setAction(std::move(action));
}

} // namespace grelo
