/*
 * Shows the outcome of a sent code in two popups, one for success with the campaign's text and
 * rewards, one for refusal with the reason. Each show() stores its arguments and then opens, and
 * InitView looks the campaign up by the stored id. The end button of either closes the popup and
 * calls comeBack() on the campaign list, which was switched off when the code entry opened.
 */
#include "game/home/campaign/serial_result_windows.h"

#include "game/core/define_names.h"
#include "game/core/text.h"
#include "game/home/campaign/campaign_times.h"
#include "game/home/campaign/reward_preview.h"
#include "game/home/campaign/serial_list_window.h"
#include "game/home/home_screen.h"
#include "game/ui/widgets/line_breaking.h"
#include "game/ui/widgets/palette.h"

namespace grelo {

SerialSuccessWindow::SerialSuccessWindow(HomeScreen& home) : Popup({.size = {0.65535f, 0.87291f}}), parentBase(home) {}

void SerialSuccessWindow::show(int id) {
    campaignId = id;
    open();
}

void SerialSuccessWindow::InitView(const View& view) {
    // The lookup can give null; the title and text then fall back to fixed strings and the reward
    // preview gets an empty list, so the success is still shown.
    const SerialCampaign* campaign = findCampaign(parentBase, campaignId);
    const float width = 0.9f * view.width();
    view.text("title", campaign ? campaign->name : T::_("SerialSuccessWindow#235"), 48)
        .at(0.5f, 0.95f, Anchor::UpperCenter)
        .fitted(width)
        .bold();
    view.text("explainText0",
              campaign ? CommonFunc::setAutomaticCarrierReturn3D(campaign->text, 44, width)
                       : T::_("SerialSuccessWindow#251"),
              42)
        .at(0.5f, 0.89f, Anchor::UpperCenter)
        .fitted(width, 0.1f * view.height());
    view.add<RewardPreview>("reward", campaign ? campaign->itemList : std::vector<ItemInfo>{});
    view.text("explainText1", T::_("SerialSuccessWindow#377", AppDefine::GIFT_NAME()), 44)
        .at(0.5f, 0.45f, Anchor::UpperCenter)
        .fitted(width, 0.2f * view.height());
    view.button("endBtn", "button_193", bind(&SerialSuccessWindow::OnNo)).at(0.5f, 0.13f).sound("back");
}

void SerialSuccessWindow::OnNo() {
    Hide();
    parentBase.windows.serialList->comeBack();
}

SerialErrorWindow::SerialErrorWindow(HomeScreen& home) : Popup({.size = {0.47535f, 0.87291f}}), parentBase(home) {}

void SerialErrorWindow::show(int id, std::string reason) {
    campaignId = id;
    // Stored before open(), because InitView reads both the id and the reason.
    reason_ = std::move(reason);
    open();
}

void SerialErrorWindow::InitView(const View& view) {
    const SerialCampaign* campaign = findCampaign(parentBase, campaignId);
    const float width = 0.88f * view.width();
    view.text("title", T::_("SerialErrorWindow#181"), 60).at(0.5f, 0.9f).bold();
    view.text("explainText0", T::_("SerialErrorWindow#260", campaign ? campaign->name : ""), 48)
        .at(0.5f, 0.7f, Anchor::UpperCenter)
        .wrapped(width)
        .fitted(width, 0.2f * view.height());
    // A reason given by the caller is shown as it is; an empty one is replaced by a standard text,
    // so the red line is not left blank.
    view.text("explainText1", reason_.empty() ? T::_("SerialErrorWindow#211") : reason_, 48)
        .at(0.5f, 0.45f, Anchor::UpperCenter)
        .colored(Palette::red)
        .wrapped(width)
        .fitted(width, 0.2f * view.height());
    view.button("endBtn", "button_193", bind(&SerialErrorWindow::OnNo)).at(0.5f, 0.2f).sound("back");
}

void SerialErrorWindow::OnNo() {
    Hide();
    parentBase.windows.serialList->comeBack();
}

} // namespace grelo
