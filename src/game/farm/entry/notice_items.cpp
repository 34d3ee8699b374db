// The entry items that show the operator's notices.

#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/farm/entry/check_farm_popup.h"
#include "game/farm/entry/entry_host.h"
#include "game/farm/entry/entry_items.h"
#include "game/menu/short_menu_func.h"
#include "game/net/command.h"
#include "game/notices/notice_detail.h"
#include "game/ui/sound_player.h"

namespace grelo::EntryItems {
namespace {

constexpr float secondsBetweenNotices = 0.5f;

/// Without a notice page there is nothing to wait for.
Task showNotice(EntryHost& farm, NoticeInfo notice) {
    NoticeDetail* page = ShortMenuFunc::getNoticeDetail();
    if (!page) co_return;
    playSE("notice");
    page->show(notice);
    co_await presentPopup(farm, *page);
}

/// A notice may come with a present.
void readPresent(const Json& reply) {
    if (const Json block = reply["present"]) setPresentStatus(AppFunc::getUserData().m_user, block);
}

NoticeInfo readNotice(const Json& reply) {
    readPresent(reply);
    // The id stays -1 when the reply has no notice block.
    NoticeInfo notice{.id = -1};
    if (const Json block = reply["notice"]) setNoticeInfo(notice, block);
    return notice;
}

bool hasComebackBonus(const EntryHost& farm) {
    return farm.report().comebackBonusInfo.has_value();
}

Task setComebackBonus(EntryHost& farm) {
    const Json reply = co_await itemCommand(comebackBonus, "notice.text")
                           .with("id", std::exchange(farm.report().comebackBonusInfo, {})->notice_id)
                           .refusal(1, T::_("CheckFarmPopup#1466"))
                           .otherwise(T::_("CheckFarmPopup#1469"));
    // A next id in the reply makes newNotices pending. Without one the value is -1, which means
    // that nothing waits.
    farm.report().noticeId = reply["next"].asInt(-1);
    farm.report().noticeYet = reply["yet"].asInt(-1);
    const NoticeInfo notice = readNotice(reply);
    AppFunc::getGameData().noticeListRemoveAt(notice.id);
    co_await showNotice(farm, notice);
}

/// Only the next farm reply tells whether another one waits.
Task showPersonalNotice(EntryHost& farm, Command request) {
    const Json reply = co_await request.refusal(1, T::_("CheckFarmPopup#2067")).otherwise(T::_("CheckFarmPopup#2070"));
    co_await showNotice(farm, readNotice(reply));
    // Neither the review guide flag nor the private notice id is cleared in the report, so the
    // reload is what keeps the same item from being presented again on old data.
    farm.reload();
}

bool hasReviewGuide(const EntryHost& farm) {
    return farm.report().isDispReviewGuide;
}

Task showReviewGuide(EntryHost& farm) {
    return showPersonalNotice(farm, itemCommand(reviewGuide, "winning_review.setting"));
}

bool hasPrivateNotice(const EntryHost& farm) {
    return farm.report().privateNoticeId != -1;
}

Task showPrivateNotice(EntryHost& farm) {
    return showPersonalNotice(
        farm, itemCommand(privateNotice, "private_notice.check").with("id", farm.report().privateNoticeId));
}

/// Shows the whole list, one notice after another.
Task setNoticeListDetail(EntryHost& farm) {
    AppGameData& game = AppFunc::getGameData();
    // The list belongs to the game data and not to the farm, so notices not yet shown outlast this
    // scene.
    std::vector<NoticeInfo>& waiting = game.m_noticeInfolist;
    while (!waiting.empty()) {
        // The notice leaves the list before it is shown. If the player leaves the scene from its
        // page, it is not shown a second time, and the rest stay in the list. The move must come
        // before the erase, which destroys the front element.
        NoticeInfo notice = std::move(waiting.front());
        waiting.erase(waiting.begin());
        // The id is noted before the page opens, so readReport can still tell the server about it
        // if the scene is left from the page.
        game.check_notice_ids.push_back(notice.id);
        co_await showNotice(farm, std::move(notice));
        // The pause falls between notices and not after the last one: three notices give two
        // pauses, 1 second in all.
        if (!waiting.empty()) co_await seconds(secondsBetweenNotices);
    }
}

bool hasNewNotices(const EntryHost& farm) {
    return farm.report().noticeId != -1;
}

Task fetchNotices(EntryHost& farm) {
    const Json reply = co_await itemCommand(newNotices, "notice.check_all")
                           .with("popup", 1)
                           .refusal(1, T::_("CheckFarmPopup#1534"))
                           .otherwise(T::_("CheckFarmPopup#1537"));
    // From here on the fetched list stands for the waiting notices, so a break in showing them is
    // taken up by keptNotices without another fetch.
    farm.report().noticeId = -1;
    setNoticeInfo(AppFunc::getGameData().m_noticeInfolist, reply["notices"]);
    readPresent(reply);
    co_await setNoticeListDetail(farm);
}

/// A notice's link leaves the scene, and the notices after it wait for the next entry.
bool hasKeptNotices(const EntryHost&) {
    return !AppFunc::getGameData().m_noticeInfolist.empty();
}

Task showKeptNotices(EntryHost& farm) {
    AppFunc::getGameData().setNoticeDttmRemoveIsActive();
    return setNoticeListDetail(farm);
}

bool hasUnreportedReads(const EntryHost& farm) {
    // The ids are compared by count. With 3 ids noted and 3 reported nothing is pending; a fourth
    // makes it 4 > 3.
    return AppFunc::getGameData().check_notice_ids.size() > farm.windows().checkPopup->reportedNotices;
}

Task reportReads(EntryHost& farm) {
    // The count is raised before the command is sent, so the same ids do not make the item pending
    // again, while an id noted later still does.
    farm.windows().checkPopup->reportedNotices = AppFunc::getGameData().check_notice_ids.size();
    // The request is made elsewhere, so itemCommand does not fit. It is wrapped by hand, and a
    // refusal reloads the farm instead of going to the scene by name.
    takeUnreadNoticeFlag(co_await skippedIfRefused(readReport, noticesReadCommand())
                             .refusal(1, T::_("CheckFarmPopup#2333"))
                             .otherwise(T::_("CheckFarmPopup#2336"))
                             .afterRefusal(farm.reloader()));
}

} // namespace

const EntryItem comebackBonus{hasComebackBonus, setComebackBonus};
const EntryItem reviewGuide{hasReviewGuide, showReviewGuide};
const EntryItem privateNotice{hasPrivateNotice, showPrivateNotice};
const EntryItem newNotices{hasNewNotices, fetchNotices};
const EntryItem keptNotices{hasKeptNotices, showKeptNotices};
const EntryItem readReport{hasUnreportedReads, reportReads};

} // namespace grelo::EntryItems
