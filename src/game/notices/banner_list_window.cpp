/*
 * Shows the event banners as a scrolling list and follows the one that is tapped. openPage deals
 * with web pages and notices and returns false for other links, which OnListTap then passes to
 * goToLink. While a page lies over the list, the list's node is only switched off, not closed, and
 * comeBack switches it on again when the page is done. A notice has to be fetched first, so its
 * page opens from the reply.
 */
#include "game/notices/banner_list_window.h"

#include "engine/gfx/pictures.h"
#include "engine/scene/world.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/menu/short_menu_func.h"
#include "game/menu/web_view_pop.h"
#include "game/net/command.h"
#include "game/notices/links.h"
#include "game/notices/notice_detail.h"
#include "game/ui/app_manager.h"
#include "game/ui/destinations.h"
#include "game/ui/kit/scroller.h"

namespace grelo {
namespace {

/// A banner chooses neither the room's banner nor a help page.
int linkParamOf(const BannerInfo& banner) {
    const SelectionState& selection = AppFunc::getGameData();
    if (banner.link == LinkKind::Clothes) return selection.m_roomBannerId;
    if (banner.link == LinkKind::Help) return selection.m_helpSelectId;
    return banner.linkParam;
}

} // namespace

BannerListWindow::BannerListWindow() : Popup(tallWindow({.layer = LayerName::GUI, .entrance = Entrance::InPlace})) {}

void BannerListWindow::show(std::vector<BannerInfo> banners, int openBannerId) {
    // Stored before the window opens, because InitView makes one row for each entry.
    bannerInfoList = std::move(banners);
    open();
    const auto chosen = std::ranges::find(bannerInfoList, openBannerId, &BannerInfo::id);
    // An id that matches no banner leaves just the list open. The result is ignored on purpose of
    // the flow: a banner that leads to another scene is not followed until the player taps it.
    if (chosen != bannerInfoList.end()) openPage(*chosen);
}

void BannerListWindow::InitView(const View& view) {
    view.picture("titleBG", "parts_096_6").at(0.5f, 0.9431f);
    // The list's window is given in fractions of the screen, and the window spans the screen's height.
    const Rect area = view.part({0.5f, 0.5468f}, {0.57576f / 0.59859f, 0.69258f});
    auto& list =
        view.add<Scroller>("List", ScrollerStyle{.area = area, .background = "parts_052", .barOnCorners = true});
    const Vec2 placeholder = pictures().get("banner_null").size();
    for (const BannerInfo& banner : bannerInfoList) {
        // The row takes the placeholder's proportions: for a picture of 600 by 150, a list 400
        // wide gets rows 100 high. The height is thus fixed before the real banner has arrived.
        const View row = list.append("row", area.width * placeholder.y / placeholder.x);
        auto& picture = row.frame("banner", "banner_null").sound("tap");
        picture.onTap(bind(&BannerListWindow::OnListTap, banner)).setDlBannerTexture(banner.imagePath, -1);
    }
    view.button("endBtn", "button_193_slim", bind(&Popup::Hide)).scaled(1.15f).at(0.5f, 0.14f).sound("back");
}

void BannerListWindow::OnListTap(const BannerInfo& banner) {
    // Makes the player the selected user before a link is followed, so that a screen reading this
    // id does not get a user chosen earlier.
    AppFunc::getGameData().m_selectUserId = AppFunc::getUserData().m_user.id;
    if (!openPage(banner)) goToLink(banner.link, linkParamOf(banner));
}

bool BannerListWindow::openPage(const BannerInfo& banner) {
    if (banner.link == LinkKind::WebView || banner.link == LinkKind::WebViewSns) {
        node().setActive(false);
        appManager().webViewPop->openPage(banner.linkParamStr, banner.link, bind(&BannerListWindow::comeBack));
    } else if (banner.link != LinkKind::Notice) {
        // Web links are handled above, so whatever is not a notice by now belongs to goToLink.
        return false;
    } else if (banner.linkParam == -1) {
        // A parameter of -1 names no single notice and leads to the notice screen instead.
        goToNotices();
    } else {
        // The list stays active while the request runs; it is hidden only once the notice can be
        // shown. A refusal ends in the notice scene, with a text of its own for code 1.
        command("notice.text", {{"id", banner.linkParam}, {"list", 1}})
            .refusal(1, T::_("BannerListWindow#1079"))
            .otherwise(T::_("BannerListWindow#1082"))
            .afterRefusal(goTo("Notice"))
            .send(bind(&BannerListWindow::getRequestNoticeInfo));
    }
    return true;
}

void BannerListWindow::getRequestNoticeInfo(const Json& reply) {
    NoticeInfo noticeInfo;
    setNoticeInfo(noticeInfo, reply["notice"]);
    // Done before the check below, so the notice leaves the stored list even if its page is not
    // shown.
    AppFunc::getGameData().noticeListRemoveAt(noticeInfo.id);

    NoticeDetail* page = ShortMenuFunc::getNoticeDetail();
    // The player may have moved on before the reply came. Outside the room nothing is opened, and
    // the list's node is not switched off.
    if (!page || world().sceneName() != "myHome" || !world().find("myHomeRoom")) return;
    node().setActive(false);
    page->show(noticeInfo);
    page->afterClose = bind(&BannerListWindow::comeBack);
}

} // namespace grelo
