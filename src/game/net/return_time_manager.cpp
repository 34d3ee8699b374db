/*
 * Polls the server for two time windows, once per half hour of the server's clock, and shows a
 * menu button for each open one. check decides whether a poll is due, and requestReturnTime sends
 * both questions and notes the slot they were asked in. An answer to either marks that slot as
 * answered and lifts the pause. The ids stored from the answers are what the notice requests send
 * later.
 */
#include "game/net/return_time_manager.h"

#include "game/core/blink.h"
#include "game/core/server_clock.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/net/api_request.h"
#include "game/net/command.h"
#include "game/ui/app_manager.h"
#include "game/ui/messages.h"

namespace grelo {
namespace {

constexpr int pollMinutes = 30;
constexpr int noSuchNotice = 1;

// Numbers the half hours: minutes 1800 to 1829 all give slot 60, and minute 1830 begins slot 61.
std::int64_t currentSlot() {
    return (serverClock().m_localDttm() - DateTime()).totalMinutes() / pollMinutes;
}

void setBlinking(const Handle<Node>& button) {
    if (Blink* blink = button->get<Blink>()) blink->alphaUpdate = true;
}

void reveal(const Handle<Node>& button) {
    // A button that is already showing is left alone, so a repeated poll does not restart its
    // blinking.
    if (!button || button->activeSelf()) return;
    button->setActive(true);
    setBlinking(button);
    if (Blink* blink = button->get<Blink>()) blink->resetAlpha();
}

/// Takes a window from a reply and says whether it is open. Only a reply without the window hides its button.
bool readWindow(TimeWindowInfo& window, const Json& block, const Handle<Node>& button) {
    if (block.isObject()) {
        setAppReturnTimeInfo(window, block);
    } else {
        // Both ids are reset so that the test below fails and no notice of an earlier window stays
        // selected.
        window.id = window.noticeId = -1;
        if (button) button->setActive(false);
    }
    return window.id >= 0 && window.noticeId >= 0;
}

} // namespace

void ReturnTimeManager::setShortMenu(Menu menu) {
    menu_ = std::move(menu);
    hasMenu_ = true;
}

void ReturnTimeManager::check() {
    // Polling needs a menu to update, a clock set by at least one reply, and a player who is past
    // the tutorial.
    if (!hasMenu_ || !serverClock().hasReply() || AppFunc::getUserData().m_user.getTutorialFlg()) return;
    if (appManager().isActiveErrorWnd() || appManager().isActiveNetworkErrorWnd()) {
        // A poll still unanswered while an error window is up is taken as failed. The pause is
        // pushed ahead on each call, so its 60 seconds run from the closing of the window and not
        // from the failure.
        if (askedSlot_ != answeredSlot_) quietUntil_ = world().time() + pauseAfterFailure;
        return;
    }
    // The count runs on from the last reply by the frames, and a server whose clock is behind it takes it back at
    // the next reply: the half hour before the one answered is not due again.
    const std::int64_t slot = currentSlot();
    // With slot 100 answered, 99 and 100 are not due, but 101 is.
    const bool due = slot != answeredSlot_ && slot != answeredSlot_ - 1 && world().time() >= quietUntil_;
    if (due && apiRequest().apiStack.empty()) requestReturnTime();
}

void ReturnTimeManager::requestReturnTime() {
    // The slot is noted at sending. If a poll leaves at 10:29 and is answered at 10:31, it counts
    // for the slot of 10:00, and the one of 10:30 is still due.
    askedSlot_ = currentSlot();
    // Set before any answer is in, this also keeps the following frames from sending the same poll
    // again.
    quietUntil_ = world().time() + pauseAfterFailure;
    command("return_time.get_info")
        .parallel()
        .otherwise(T::_("ReturnTimeManager#170"))
        .whenRefused(bind([this] { btnReturnTimeActive = false; }))
        .send(bind(&ReturnTimeManager::getReturnTime));
    command("farm.get_info")
        .parallel()
        .otherwise(T::_("ReturnTimeManager#HarvestAmountUPTimeError"))
        .whenRefused(bind([this] { btnHarvestAmountUpTimeActive = false; }))
        .send(bind(&ReturnTimeManager::getHarvestAmountUpTime));
}

void ReturnTimeManager::pollAnswered() {
    answeredSlot_ = askedSlot_;
    quietUntil_ = 0;
}

void ReturnTimeManager::getReturnTime(const Json& reply) {
    pollAnswered();
    btnReturnTimeActive =
        readWindow(AppFunc::getGameData().m_returnTimeInfo, reply["return_time_info"], menu_.returnTimeBtn);
    // The flag is already set here, so an open window is remembered even if its button must stay
    // hidden for now because the shop or the clothes screen is present.
    if (!btnReturnTimeActive || !menu_.returnTimeBtn || world().find("ShopMain") || world().find("myHomeClothes"))
        return;
    reveal(menu_.returnTimeBtn);
    menu_.refreshReturnTimeBtn();
}

void ReturnTimeManager::getHarvestAmountUpTime(const Json& reply) {
    pollAnswered();
    btnHarvestAmountUpTimeActive = readWindow(AppFunc::getGameData().m_harvestAmountUpTimeInfo,
                                              reply["harvest_up_time_info"], menu_.harvestAmountUpTimeBtn);
    // In other scenes only the flag changes, and the button is not revealed.
    if (btnHarvestAmountUpTimeActive && world().sceneName() == "MainFarm") reveal(menu_.harvestAmountUpTimeBtn);
}

void ReturnTimeManager::requestNoticeInfo() {
    requestNotice(AppFunc::getGameData().m_returnTimeInfo.noticeId);
}

void ReturnTimeManager::requestHarvestNoticeInfo() {
    requestNotice(AppFunc::getGameData().m_harvestAmountUpTimeInfo.noticeId);
}

void ReturnTimeManager::requestNotice(int id) {
    command("notice.text", {{"id", id}})
        .onRefusal(bind(&ReturnTimeManager::noticeRefused))
        .send(bind(&ReturnTimeManager::getNotice));
}

void ReturnTimeManager::getNotice(const Json& reply) {
    if (reply["notice"]) setNoticeInfo(noticeInfo_, reply["notice"]);
    menu_.showNotice(noticeInfo_);
}

void ReturnTimeManager::noticeRefused(const Json& reply) {
    const int code = reply["res_code"].asInt();
    // The one known code has a text of its own; any other is shown with its number.
    const std::string text = code == noSuchNotice ? T::_("ReturnTimeManager#231") : T::_("ReturnTimeManager#234", code);
    showError(text, bind([this] {
                  menu_.restoreTouch();
                  if (menu_.returnTimeBtn && menu_.returnTimeBtn->activeSelf()) setBlinking(menu_.returnTimeBtn);
              }));
}

} // namespace grelo
