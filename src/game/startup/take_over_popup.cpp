/*
 * Gives the take-over windows their common frame, title, wrapped paragraphs and way back. A
 * derived window lays these out in its InitView, and the back button hides it before calling the
 * action that shows the settings list.
 */
#include "game/startup/take_over_popup.h"

namespace grelo {
namespace {

constexpr float windowHeight = 0.87291f;
constexpr float lineWidth = 0.84f;

} // namespace

TakeOverPopup::TakeOverPopup(Action backToSettings, float width)
    // Nothing dims behind them, but the screen there takes no taps.
    : Popup({.size = {width, windowHeight}, .layer = LayerName::ShortMenu, .depth = -7, .curtain = Curtain::Clear}),
      backToSettings_(std::move(backToSettings)) {}

void TakeOverPopup::addTitle(const View& view, std::string text) const {
    view.text("title", std::move(text), 60).bold().at(0.5f, 0.92f);
}

GUI3DTextBase& TakeOverPopup::addParagraph(const View& view, std::string name, std::string text, int fontSize,
                                           float y) const {
    // The line length follows the window's own width, so a wider window such as the one with the
    // code wraps later.
    auto& paragraph = view.text(std::move(name), std::move(text), fontSize).at(0.5f, y, Anchor::UpperCenter);
    return paragraph.spaced(1.25f).wrapped(lineWidth * view.width());
}

GUI3DTextureBase& TakeOverPopup::addBackButton(const View& view, std::string name) {
    return view.button(std::move(name), "button_193", bind(&TakeOverPopup::goBack)).sound("back");
}

void TakeOverPopup::goBack() {
    Hide();
    backToSettings_();
}

} // namespace grelo
