/*
 * Schedules a local notice for full AP when the game is paused, and on resuming checks the age of
 * the session, takes the notice back and reports the player's return. The notice and the report
 * share one condition, `awaitsFullAp`, so a player with full AP, or with that notice turned off,
 * gets neither.
 */
#include "game/net/app_lifecycle.h"

#include "game/core/define_app.h"
#include "game/core/push_notifications.h"
#include "game/core/server_clock.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/net/api_request.h"
#include "game/net/command.h"
#include "game/ui/messages.h"
#include "game/ui/scene_switch.h"

namespace grelo {
namespace {

constexpr int apFullTag = 10000;

/// The player is in the game with AP to regain, and wants to hear when it is full.
bool awaitsFullAp() {
    const UserStatus& user = AppFunc::getUserData().m_user;
    const std::string& scene = world().sceneName();
    return AppFunc::getGameData().m_localNotice.recoveryMax && scene != "Title" && scene != "Start" &&
           user.ap < user.apMax;
}

void clearLocalNotices() {
    PushNotificationObject::clearLocalNotice({apFullTag});
}

void setNoticeRecoveryMax() {
    if (!awaitsFullAp()) return;
    const UserStatus& user = AppFunc::getUserData().m_user;
    // The delay covers the missing points: at 20 of 50 AP with an interval of 180 it is 180 * 30 =
    // 5400.
    PushNotificationObject::setAddLocalNotice(apFullTag, T::_("AppManager#1329"), T::_("AppManager#1330"),
                                              user.apInterval * (user.apMax - user.ap), "default", 0);
}

void checkSessionTimeOut() {
    // Before the first reply there is no age to measure, and the title is where a timeout would
    // lead anyway.
    if (!serverClock().hasReply() || world().sceneName() == "Title") return;
    if (serverClock().replyAge().count() < AppDefine::SESSION_TIME_OUT) return;
    showMessage(T::_("AppManager#1535"));
    CommonFunc::changeScene("Title");
}

void reportReturn() {
    // While another command is on the wire the report is skipped, not postponed.
    if (!awaitsFullAp() || apiRequest().m_processingFlag()) return;
    command("user.return").parallel().otherwise(T::_("AppManager#1431")).afterRefusal(goTo("Title")).send();
}

} // namespace

AppLifecycle::AppLifecycle() {
    clearLocalNotices();
}

void AppLifecycle::onPause(bool paused) {
    if (paused) {
        clearLocalNotices();
        setNoticeRecoveryMax();
    } else if (world().sceneName() != "Photo") { // the camera and the gallery pause the game there
        checkSessionTimeOut();
        clearLocalNotices();
        reportReturn();
    }
}

} // namespace grelo
