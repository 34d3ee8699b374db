#include "game/startup/entry/user_entry_confirm.h"

#include <algorithm>

#include "game/core/app_flyer_manager.h"
#include "game/core/dates.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/startup/login.h"
#include "game/startup/name_refusal.h"
#include "game/ui/destinations.h"

namespace grelo {
namespace {

constexpr int alreadyRegistered = 1;
constexpr int outfitRefused = 4;

void goToUnfilteredFriendList() {
    AppFunc::getGameData().forgetFriendSearch();
    goToFriendList();
}

} // namespace

void UserEntryConfirm::InitView(const View&) {
    addAvatar("avatar", parentBase.userWear(), 0.8f);

    const View window = addWindow({0.35f, 0.5f}, {0.52f, 0.8f});
    window.text("comment", T::_("UserEntryConfirm#171"), 66).bold().at(0.5f, 0.87f);
    const auto line = [&window](const char* name, std::string text, float y) {
        window.text(name, std::move(text), 56).verbatim().at(0.14f, y, Anchor::MiddleLeft);
        window.picture("rule", "parts_106").sized(0.78f * window.width(), 4).at(0.5f, y - 0.058f);
    };
    const DateTime date = parentBase.birthDay;
    const std::string sign = CommonFunc::getgetConstellationName(CommonFunc::getConstellationKind(date));
    const std::string shown =
        parentBase.westernCalendarFlag ? T::_("UserEntryConfirm#224") : T::_("UserEntryConfirm#225");
    line("nameObj", T::_("UserEntryConfirm#185", parentBase.userName), 0.72f);
    line("birthText", T::_("UserEntryConfirm#197", date.year(), date.month(), date.day()), 0.595f);
    line("constellationText", T::_("UserEntryConfirm#210", sign), 0.47f);
    line("westernCalendarText", T::_("UserEntryConfirm#223", shown), 0.345f);
    window.yesNo(0.15f, bind(&UserEntryConfirm::OnYes), handOverTo(parentBase.userEntryBirthday));
}

void UserEntryConfirm::OnYes() {
    const DateParts date = parentBase.birthDay.parts();
    const Action renaming = bind(&UserEntryConfirm::askForNameAgain);
    const std::string failure = T::_("UserEntryConfirm#446");
    command("register", {{"name", parentBase.userName},
                         {"sex", parentBase.userSex},
                         {"by", date.year},
                         {"bm", date.month},
                         {"bd", date.day},
                         {"bp", parentBase.westernCalendarFlag},
                         {"avatar", parentBase.userWear().itemIds}})
        .onRefusal(alreadyRegistered, [] { goToOwnFarm(FarmType::Single); })
        .onRefusal(NameCode::invalid, explainNameError({T::_("UserEntryConfirm#412"), T::_("UserEntryConfirm#415"),
                                                        T::_("UserEntryConfirm#418")},
                                                       failure, renaming))
        .refusal(NameCode::taken, T::_("UserEntryConfirm#424"), renaming)
        .refusal(outfitRefused, T::_("UserEntryConfirm#436"))
        .otherwise(failure, goTo("Title"))
        .send(bind(&UserEntryConfirm::getRequestUserEntry));
}

void UserEntryConfirm::getRequestUserEntry(const Json& reply) {
    UserStatus& user = AppFunc::getUserData().m_user;
    user.id = reply["user_id"].asInt();
    user.name = reply["name"].asText();
    AppFlyerManager::Instance().Register(user.id);
    start(enterFarm());
}

Task UserEntryConfirm::enterFarm() {
    co_await loadRoomSummary(T::_("UserEntryConfirm#506"), goToUnfilteredFriendList);
    goToOwnFarm(FarmType::Single);
}

void UserEntryConfirm::askForNameAgain() {
    parentBase.onceAgainInputNameFlag = true;
    handOverTo(parentBase.userEntryInputName)();
}

} // namespace grelo
