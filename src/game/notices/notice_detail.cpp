/*
 * Shows one notice as a web page with a row of buttons beneath it. show keeps a copy of the
 * notice, from which InitView builds the page and OnLink later finds the target. Following the
 * link also reports the read notices to the server, and the reply updates the user's unread flag.
 */
#include "game/notices/notice_detail.h"

#include "game/core/app_settings.h"
#include "game/core/define_web.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/menu/web_view_base.h"
#include "game/net/command.h"
#include "game/notices/links.h"
#include "game/ui/kit/button_lock.h"
#include "platform/browser.h"

namespace grelo {
namespace {

void OnReview() {
    platform::browser().open(appSettings().storePage);
}

/// The page's buttons are drawn short, so that at their size they stand between the web view and the status panel.
std::string slim(std::string_view picture) {
    return std::string(picture) + "_slim";
}

// A gacha link with -1 carries its ids as text instead. If the player's sex leaves the choice
// open, the gacha already selected is used, so goToLink writes back the value that was there. A
// malformed list is different: its -1 is a value, not an empty result, and is passed on.
int linkParamOf(const NoticeInfo& notice) {
    if (notice.link != LinkKind::Gacha || notice.linkParam != -1) return notice.linkParam;
    const SexEnum sex = AppFunc::getUserData().m_user.sex;
    return chooseGacha(notice.linkParamStr, sex).value_or(AppFunc::getGameData().m_gachaKind);
}

} // namespace

NoticeDetail::NoticeDetail()
    : Popup({.frame = "window_023_2", .layer = LayerName::GUI, .entrance = Entrance::InPlace, .hidesMenu = true}) {}

void NoticeDetail::show(const NoticeInfo& notice) {
    // Copied before opening, since the page is built from this member and not from the argument.
    data = notice;
    open();
}

void NoticeDetail::InitView(const View& view) {
    constexpr Rect page{0.01f, 0.2f, 0.9805f, 0.775f};
    constexpr float buttonY = 0.14f;
    view.frame("parentScrollBG", "parts_052", view.part({0.5f, 0.5468f}, {0.87576f, 0.69258f}));
    WebViewBase& webViewHtmlText = WebViewBase::Instantiate(view.node(), page);
    webViewHtmlText.loadHtml(AppDefine::WEBVIEW_HEADER_NOTICE + data.text + AppDefine::WEBVIEW_FOODER_NOTICE);
    webViewHtmlText.setActive(true);

    const View buttons = view.add<ButtonLock>("buttons").btnParent;
    // There is room for two buttons, at 0.25 and 0.75. A request for a review takes the right
    // place and moves the close button to the left. Otherwise close stands on the right and the
    // link, if it has a picture, on the left. A notice with both a review and a link shows no link
    // button.
    const bool asksReview = data.review > 0;
    buttons.button("endBtn", slim("button_193"), bind(&Popup::Hide))
        .scaled(1.15f)
        .at(asksReview ? 0.25f : 0.75f, buttonY)
        .sound("back");
    if (asksReview) {
        buttons.button("reviewBtn", slim("button_375"), OnReview).scaled(1.15f).at(0.75f, buttonY);
    } else if (const std::string_view picture = linkButtonPicture(data.link); !picture.empty()) {
        buttons.button("linkBtn", slim(picture), bind(&NoticeDetail::OnLink))
            .scaled(1.25f)
            .at(0.25f, buttonY)
            .sound("tap");
    }
}

void NoticeDetail::OnLink() {
    if (WebViewBase* page = WebViewBase::activeWebView()) page->setActive(false);
    goToLink(data.link, linkParamOf(data));
    // With no ids to report, the link is followed without any command.
    if (AppFunc::getGameData().check_notice_ids.empty()) return;
    // The reply comes in the next scene, which sees to the overlay.
    noticesReadCommand()
        .keepOverlay()
        .refusal(1, T::_("NoticeDetail#1060"))
        .refusal(2, T::_("NoticeDetail#1063"))
        .refusal(3, T::_("NoticeDetail#1066"))
        .otherwise(T::_("NoticeDetail#1069"))
        .afterRefusal(goTo("MainFarm"))
        .send(takeUnreadNoticeFlag);
}

// The ids are read when the command is made, so check_notice_ids has to be filled before this
// call.
Command noticesReadCommand() {
    return command("notice.check_already_read", {{"id", AppFunc::getGameData().check_notice_ids}});
}

void takeUnreadNoticeFlag(const Json& reply) {
    AppFunc::getUserData().m_user.unreadNotice = reply["unReadNoticeFlag"].asBool(false);
}

} // namespace grelo
