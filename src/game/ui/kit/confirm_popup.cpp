/*
 * Builds a Yes/No question from the stored lines and runs one action for each answer.
 */
#include "game/ui/kit/confirm_popup.h"

#include "engine/base/fault.h"

namespace grelo {

ConfirmPopup::ConfirmPopup(PopupStyle style, std::vector<Line> lines, float buttonY)
    : Popup(std::move(style)), lines_(std::move(lines)), buttonY_(buttonY) {}

void ConfirmPopup::InitView(const View& view) {
    onYes_ = onNo_ = nullptr;
    texts_.clear();
    for (const Line& line : lines_) {
        auto& text = view.text(line.name, line.text, line.fontSize).at(0.5f, line.y, line.anchor);
        texts_.emplace_back(text.colored(line.color).spaced(1.2f).wrapped(0.88f * view.width()));
    }
    buttons = view.yesNo(buttonY_, bind(&ConfirmPopup::OnYes), bind(&ConfirmPopup::OnNo));
}

void ConfirmPopup::ask(const std::vector<std::string>& texts, Action onYes, Action onNo) {
    // InitView drops both actions and remakes the texts, so the pop-up is opened before the new
    // ones are set; the other way round they would be lost.
    open();
    setText(texts);
    onYes_ = std::move(onYes);
    onNo_ = std::move(onNo);
}

void ConfirmPopup::setText(const std::vector<std::string>& texts) {
    // There must be no more texts than lines; lines beyond the last text keep theirs.
    for (std::size_t i = 0; i < texts.size(); ++i) at(texts_, i)->ChangeText(texts[i]);
}

GUI3DTextBase& ConfirmPopup::line(std::size_t index) const {
    return *at(texts_, index);
}

void ConfirmPopup::OnYes() {
    Hide();
    onYes_();
}

void ConfirmPopup::OnNo() {
    Hide();
    onNo_();
}

} // namespace grelo
