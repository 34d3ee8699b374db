/*
 * Takes in whatever a reply carries besides the answer to its own command: user data, clock,
 * versions, quest events and the result code. checkReply stores the user data first, because the
 * level comparison reads the levels from there. A version that is behind or a session-wide code
 * makes it return false, after the scene change has been requested. The result code is also left
 * in the client, where it can be read after either outcome.
 */
#include "game/net/reply_check.h"

#include "engine/io/parse.h"
#include "engine/scene/world.h"
#include "game/core/app_flyer_manager.h"
#include "game/core/dates.h"
#include "game/core/files.h"
#include "game/core/server_clock.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/net/external_resouce_manager.h"
#include "game/net/failure_popups.h"
#include "game/net/quest_events.h"
#include "game/ui/app_manager.h"
#include "game/ui/loading.h"
#include "game/ui/messages.h"
#include "game/ui/scene_switch.h"
#include "game/ui/windows/error_wnd.h"

namespace grelo {
namespace {

using namespace AppDefine;

// Without a message the player is sent to the title silently. The callers that do so have set
// m_appUpdateFlag or raised a window of their own beforehand.
void leaveForTitle(const std::string& message = {}) {
    if (!message.empty()) showMessage(message);
    if (const auto& resources = appManager().extResManager) resources->downloadView.FadeOutHide();
    returnToTitle();
}

void noteSessionFacts(const Json& reply) {
    AppGameData& game = AppFunc::getGameData();
    if (const Json time = reply["request_dttm"]) serverClock().setServerRequestDttm(time.asText());
    // The present value is passed as the default, so a reply that lacks the field leaves it as it
    // was.
    game.m_ad_version = reply["ad_ver"].asText(game.m_ad_version);
    game.m_newAppVersionName = reply["new_app_version_name"].asText(game.m_newAppVersionName);
}

void reportLevelRises() {
    const UserStatus& user = AppFunc::getUserData().m_user;
    AppGameData& game = AppFunc::getGameData();
    // Until both levels are at least 1 there is nothing to compare, and the stored previous levels
    // stay untouched.
    if (user.level < 1 || user.marriyLevel < 1) return;
    // The first valid levels only set the baseline. With -1 stored and level 12 arriving, 12 is
    // kept and nothing is reported; when 13 follows, LevelUp gets 13 and the old 12, and the
    // exchange stores 13 so that the same rise is not reported twice.
    if (game.m_prevFarmLevel == -1 || game.m_prevMarriageLevel == -1) {
        game.m_prevFarmLevel = user.level;
        game.m_prevMarriageLevel = user.marriyLevel;
    }
    if (game.m_prevFarmLevel < user.level) {
        AppFlyerManager::Instance().LevelUp(user.level, std::exchange(game.m_prevFarmLevel, user.level));
    }
    if (game.m_prevMarriageLevel < user.marriyLevel) {
        AppFlyerManager::Instance().KLevelUp(user.marriyLevel,
                                             std::exchange(game.m_prevMarriageLevel, user.marriyLevel));
    }
}

/// A version that has not been checked yet is not behind.
bool isBehind(std::optional<int> own, const Json& newest) {
    // Both sides must be there: own 5 against newest 6 is behind, but a reply without the field
    // never is.
    return own && newest && *own < newest.asInt();
}

bool checkAppVersion(const ApiRequest& client, const Json& reply) {
    if (!isBehind(toInt(client.app_ver), reply["last_app_ver"])) return true;
    AppFunc::getGameData().m_appUpdateFlag = true;
    leaveForTitle();
    return false;
}

/// The title fetches whatever is newer.
bool checkDataVersions(const ApiRequest& client, const Json& reply) {
    const AppGameData& game = AppFunc::getGameData();
    // No data version is compared during the tutorial, so a newer one on the server does not
    // interrupt it.
    if (game.m_tutorialFlag) return true;
    // The order decides the message: if several versions are behind, only the first one found is
    // named.
    if (isBehind(game.m_constVersion.constVer, reply["const_ver"])) {
        leaveForTitle(T::_("ApiRequest#460"));
    } else if (isBehind(client.dat_rev, reply["last_appdata_rev"])) {
        leaveForTitle(T::_("ApiRequest#443"));
    } else if (isBehind(client.dat_ver, reply["last_data_ver"])) {
        leaveForTitle(T::_("ApiRequest#426"));
    } else {
        return true;
    }
    return false;
}

void noteMaintenance(const Json& reply) {
    AppGameData& game = AppFunc::getGameData();
    const std::string end = reply["maint_ed_dttm"].asText("");
    game.m_maintenanceFlag = true;
    game.m_maintenanceText = reply["maint_text"].asText("");
    // Without an end time in the reply the current time stands in, so the field holds a date
    // either way.
    game.m_maintenanceEDdttm = end.empty() ? DateTime::now() : CommonFunc::setDateTime(end);
}

/// Stays over the title until it is read.
void showTakenOver() {
    ErrorWnd& window = *appManager().errorWnd;
    window.ChangeExplain(T::_("ApiRequest#633"));
    window.ChangeYesBtnFunc([] { CommonFunc::loadScreenIndicator(true); }, "tap");
    window.Rise();
}

/// False for a code that concerns the whole session, and so leaves the scene.
bool checkResultCode(int code, const Json& reply) {
    // The codes listed here are dealt with completely; any other code, success included, returns
    // true and is left to the caller.
    switch (code) {
    case SERVER_REQ_MAINTENANCE:
        noteMaintenance(reply);
        leaveForTitle(T::_("ApiRequest#597"));
        break;
    case SERVER_REQ_UUID_ERR:
        // A kept receipt stays through both: it names its buyer's account, and the next start delivers it there.
        CommonFunc::deleteUUID();
        CommonFunc::deleteUserFile();
        leaveForTitle(T::_("ApiRequest#612"));
        break;
    case SERVER_REQ_UDATA_EMPTY: CommonFunc::changeScene("UserEntry"); break;
    case SERVER_REQ_TAKE_OVER:
        CommonFunc::deleteUserFile();
        showTakenOver();
        // No message is passed, because the window raised just before already carries the text.
        leaveForTitle();
        break;
    case SERVER_REQ_SESSION_OVER: leaveForTitle(T::_("ApiRequest#653")); break;
    case SERVER_REQ_ACCOUNT_STOP: leaveForTitle(T::_("ApiRequest#666")); break;
    case SERVER_REQ_APP_UPDATE:
        AppFunc::getGameData().m_appUpdateFlag = true;
        leaveForTitle();
        break;
    case SERVER_REQ_APP_DATA: leaveForTitle(T::_("ApiRequest#688")); break;
    case SERVER_REQ_SERVICE_END: leaveForTitle(T::_("ApiRequest#700")); break;
    case SERVER_REQ_STORAGE_FULL: leaveForTitle(T::_("Storage#full")); break;
    case SERVER_JSON_ERROR: leaveForTitle(T::_("ApiRequest#713")); break;
    default: return true;
    }
    return false;
}

} // namespace

bool checkReply(ApiRequest& client, const ApiRequest::Result& result) {
    // A failed transfer ends here, before any part of the reply is read or stored.
    if (result.result_code == ApiRequest::Result::ResultCode::Error) {
        leaveForTitle(T::_("ApiRequest#738"));
        return false;
    }
    // Data that is already parsed is used as it is; the text is parsed only when there is none.
    const Json reply = result.data ? result.data : Json::parse(result.text);
    AppFunc::getUserData().setUserParam(reply);
    noteSessionFacts(reply);
    reportLevelRises();

    // An old version ends the scene, but the rest of the reply is still taken in.
    bool current = checkAppVersion(client, reply);
    // On the title neither the data versions nor the quest events are looked at. Elsewhere the
    // plain &= does not short-circuit, so checkDataVersions runs even if the app version has
    // already failed.
    if (world().sceneName() != "Title") {
        current &= checkDataVersions(client, reply);
        takeQuestEvents(reply["quest_data"]);
    }
    // A reply without a result code counts as a success.
    client.server_res_code = reply["res_code"].asInt(SERVER_REQ_SUCCESS);
    // checkResultCode must stand on the left: its effects, such as deleting the user file after a
    // takeover, are needed even when a version was behind.
    return checkResultCode(client.server_res_code, reply) && current;
}

} // namespace grelo
