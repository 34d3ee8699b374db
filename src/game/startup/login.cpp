/*
 * Handles the exchanges with the server around login, and the files on the device that go with
 * them. logIn first gets the device id, from its file or from the server, then sends it with the
 * login command and takes over the tutorial flag and the level from the reply. Two further tasks
 * fetch the room summary and the running events into shared objects. A separate file records
 * whether the device has been played on.
 */
#include "game/startup/login.h"

#include "game/core/file_controler.h"
#include "game/core/files.h"
#include "game/core/google_analytics.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/net/api_request.h"
#include "game/net/command.h"
#include "game/net/download/dl_alert_hide_controller.h"
#include "game/net/failure_popups.h"
#include "game/ui/app_manager.h"
#include "game/ui/messages.h"
#include "platform/operating_system.h"

namespace grelo {
namespace {

constexpr const char* uuidFile = "uuid";
constexpr const char* uuidCopyFile = "uuid_copy";
constexpr const char* loginDataFile = "loginData";

std::optional<std::string> readDeviceId(const char* fileName) {
    FileControler<std::string> file;
    return file.load(fileName, true) ? std::optional(file.container) : std::nullopt;
}

/// The id is the only key to the account, so it is kept twice, and either file mends the other.
std::optional<std::string> loadDeviceId() {
    const std::optional<std::string> id = readDeviceId(uuidFile), copy = readDeviceId(uuidCopyFile);
    // A missing copy also differs from the id, so this line both creates and corrects it. With A
    // in the main file and B in the copy, A wins; if the main file cannot be read, the next line
    // writes B back into it.
    if (id && id != copy) FileControler<std::string>{*id}.save(uuidCopyFile);
    if (!id && copy) FileControler<std::string>{*copy}.save(uuidFile);
    return id ? id : copy;
}

TaskOf<std::string> getUUID() {
    if (!CommonFunc::fileExists(uuidFile)) {
        const Json reply = co_await startUpCommand("issue_uuid", T::_("TitleBase#1504")).secure();
        // An account made under an id that was not stored would be lost with this run.
        if (!FileControler<std::string>{reply["uuid"].asText()}.save(uuidFile, true)) co_await stopForLackOfSpace();
    }
    // Even an id issued just now is read back from its file, so login goes on only with one that
    // the device has really kept.
    const std::optional<std::string> id = loadDeviceId();
    if (!id) {
        showWarning(T::_("TitleBase#1452"));
        returnToTitle();
        // This wait must not return, since the lines below need an id to be there.
        co_await stopTask();
    }
    if (const Handle<CGoogleAnalytics> analytics = appManager().GA) analytics->setUserId(*id);
    co_return *id;
}

/// A new player expects a large first download.
void suppressWarningForBeginner() {
    DLAlertHideController& warnings = dlAlertHideCtrl();
    // With this flag set, the warning settings stay as they are and nothing is saved.
    if (warnings.hideElement.takeOver) return;
    warnings.hideElement.beginer = true;
    warnings.save();
}

} // namespace

TaskOf<bool> logIn() {
    apiRequest().uuid = co_await getUUID();

    Command login = startUpCommand("login", T::_("TitleBase#1559"));
    login.with("uuid", apiRequest().uuid).with("os", platform::operatingSystem());
    login.with("fcm_reg_id", appManager().m_deviceToken).secure();
    const Json reply = co_await login;

    const bool registered = reply["registered"].asBool();
    if (!registered) suppressWarningForBeginner();
    // A reply without these fields counts as tutorial on and level -1.
    AppFunc::getGameData().m_tutorialFlag = reply["tutorial"].asBool(true);
    AppFunc::getUserData().m_user.level = reply["level"].asInt(-1);
    co_return registered;
}

Task loadRoomSummary(std::string refusalText, Action afterRefusal) {
    const Json reply = co_await command("user.myroom")
                           .with("invit", AppDefine::APP_INVIT_VERSION)
                           .otherwise(std::move(refusalText), std::move(afterRefusal));
    // The old entries are cleared only once the reply has arrived, so they stay in place while the
    // request runs.
    AppManager& root = appManager();
    root.bannerInfoList.clear();
    setBannerInfo(root.bannerInfoList, reply["banner"]);
    root.serialCodeFlag = reply["serial"].asBool(false);
    root.snsInfo = {};
    setSNSInfo(root.snsInfo, reply["sns"]);
}

Task getEventInfoData() {
    const Json reply = co_await startUpCommand("data.get_event", T::_("TitleEventData#69"));
    RunningEvents events;
    setEventInfo(events.m_eventInfo, reply["events"]);
    setEventCropInfo(events.m_eventCropInfo, reply["crops"]);
    setEventObjectInfo(events.m_eventObjectInfo, reply["objects"]);
    // The events are gathered in a local object and moved over in one step, so a request that
    // fails midway leaves the old ones whole. The cast limits the assignment to the RunningEvents
    // part and leaves the other game data alone.
    static_cast<RunningEvents&>(AppFunc::getGameData()) = std::move(events);
}

// Without a record, an existing id file means that the device was played on. This has to run
// before logIn, which creates that file: afterwards a new device would count as played on too. The
// result is saved at once, so later starts read it instead of deriving it again.
void loadLoginData() {
    LoginData& loginData = AppFunc::getUserData().m_loginData;
    if (!CommonFunc::fileExists(loginDataFile)) loginData.flag = CommonFunc::fileExists(uuidFile);
    FileControler<LoginData> file{loginData};
    if (!file.load(loginDataFile, true)) file.save(loginDataFile);
    loginData = file.container;
}

void markDevicePlayed() {
    LoginData& loginData = AppFunc::getUserData().m_loginData;
    loginData.flag = true;
    FileControler<LoginData>{loginData}.save(loginDataFile);
}

} // namespace grelo
