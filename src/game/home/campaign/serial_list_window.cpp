/*
 * Builds a scrolling list of campaign banners from the home screen's serialInfoList and passes a
 * tapped campaign's id on to the code entry. A campaign outside its period gets a message instead.
 * While the code entry is up this window is only switched off, not closed, and comeBack() switches
 * it on again, so show() must have run before comeBack() has anything to bring back.
 */
#include "game/home/campaign/serial_list_window.h"

#include "engine/gfx/pictures.h"
#include "game/core/text.h"
#include "game/home/campaign/campaign_times.h"
#include "game/home/campaign/serial_input_window.h"
#include "game/home/home_screen.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/messages.h"

namespace grelo {

SerialListWindow::SerialListWindow(HomeScreen& home)
    : Popup(tallWindow({.entrance = Entrance::InPlace, .hidesMenu = true})), parentBase(home) {}

void SerialListWindow::show(Action onEnd) {
    onEnd_ = std::move(onEnd);
    open();
}

void SerialListWindow::InitView(const View& view) {
    view.picture("title", "parts_096_5").at(0.5f, 0.9431f);
    const Rect area = view.part({0.5f, 0.5468f}, {0.9619f, 0.6926f});
    const Vec2 placeholder = pictures().get("banner_null").size();
    // Keeps the placeholder's proportions at the list's width: a 600 by 150 picture in a list 800
    // wide gives rows 200 high.
    const float rowHeight = area.width * placeholder.y / placeholder.x;
    auto& list = view.add<Scroller>("List", ScrollerStyle{.area = area,
                                                          .background = "parts_052",
                                                          .markSlack = 0.3f * rowHeight,
                                                          .tapReach = 0.1f * view.height(),
                                                          .barOnCorners = true});
    for (const SerialCampaign& campaign : parentBase.serialInfoList) {
        const View row = list.append("row", rowHeight);
        auto& picture = row.frame("banner", "banner_null").sound("tap");
        // The tap carries the id, not a pointer, so OnListTap looks the campaign up afresh and
        // does nothing when it is no longer in the list.
        picture.onTap(bind(&SerialListWindow::OnListTap, campaign.id)).setDlBannerTexture(campaign.imagePath, -1);
    }
    view.button("endBtn", "button_193", bind(&SerialListWindow::OnEnd)).scaled(1.15f).at(0.5f, 0.14f).sound("back");
}

void SerialListWindow::OnListTap(int id) {
    const SerialCampaign* campaign = findCampaign(parentBase, id);
    if (!campaign) return;
    if (hasNotBegun(*campaign)) {
        const TimeWords t = timeWords(campaign->acceptStDttm);
        return showMessage(T::_("SerialListWindow#559", t.year, t.month, t.day, t.hour, t.minute));
    }
    if (hasEnded(*campaign)) return showMessage(T::_("SerialListWindow#567"));
    node().setActive(false);
    parentBase.windows.serialInput->show(id);
}

void SerialListWindow::comeBack() {
    node().setActive(true);
}

void SerialListWindow::OnEnd() {
    Hide();
    onEnd_();
}

} // namespace grelo
