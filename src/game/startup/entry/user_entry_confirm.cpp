/*
 * Shows the record as lines of text beside the avatar, and on yes sends it to the server as the
 * registration. Success stores the user's id and name, then loads the room summary and enters the
 * farm. Refusals part ways by code: a device that is already registered goes to the farm, a bad or
 * taken name leads back to the name screen, a refused outfit only brings a message, and anything
 * else leads to the title.
 */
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

// The stored friend search is dropped before the list opens, so that it does not narrow what the
// player sees.
void goToUnfilteredFriendList() {
    AppFunc::getGameData().forgetFriendSearch();
    goToFriendList();
}

} // namespace

void UserEntryConfirm::InitView(const View& view) {
    // The lines stand on the scene's own scenery, with the avatar to their right: no window of their own.
    addAvatar("avatar", parentBase.userWear(), 0.5f + 1.0f / 3);

    const auto line = [&view](const char* name, std::string text, int fontSize, float y) -> GUI3DTextBase& {
        return view.text(name, std::move(text), fontSize).at(0.15f, y, Anchor::MiddleLeft);
    };
    const DateTime date = parentBase.birthDay;
    const std::string sign = CommonFunc::getgetConstellationName(CommonFunc::getConstellationKind(date));
    const std::string shown =
        parentBase.westernCalendarFlag ? T::_("UserEntryConfirm#224") : T::_("UserEntryConfirm#225");
    line("comment", T::_("UserEntryConfirm#171"), 66, 0.8f);
    // Unlike the other lines, this one carries text that the player typed, hence the verbatim
    // setting.
    line("nameObj", T::_("UserEntryConfirm#185", parentBase.userName), 56, 0.7f).verbatim();
    line("birthText", T::_("UserEntryConfirm#197", date.year(), date.month(), date.day()), 56, 0.6f);
    line("constellationText", T::_("UserEntryConfirm#210", sign), 56, 0.5f);
    line("westernCalendarText", T::_("UserEntryConfirm#223", shown), 56, 0.4f);
    view.button("yesBtn", "button_022", bind(&UserEntryConfirm::OnYes)).at(0.45f, 0.2f).sound("ok");
    view.button("noBtn", "button_023", handOverTo(parentBase.userEntryBirthday)).at(0.2f, 0.2f).sound("back");
}

// The date is sent as three numbers, so 14 March 1990 goes out as by 1990, bm 3 and bd 14. The
// outfit is the list of ids received for the chosen sex. Both name refusals share the renaming
// action, which their pop-ups run afterwards.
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

// The name comes from the reply, not from the record, so the client uses the form the server
// answered with. The id is stored before it is passed on. This handler is no coroutine, so the
// waiting is left to a task of its own.
void UserEntryConfirm::getRequestUserEntry(const Json& reply) {
    UserStatus& user = AppFunc::getUserData().m_user;
    user.id = reply["user_id"].asInt();
    user.name = reply["name"].asText();
    AppFlyerManager::Instance().Register(user.id);
    start(enterFarm());
}

// The farm is opened only after the summary has been awaited. If the server refuses the summary,
// the pop-up's button leads to the friend list.
Task UserEntryConfirm::enterFarm() {
    co_await loadRoomSummary(T::_("UserEntryConfirm#506"), goToUnfilteredFriendList);
    goToOwnFarm(FarmType::Single);
}

// The flag must be set before the hand-over, because the name screen reads it while its view is
// being built.
void UserEntryConfirm::askForNameAgain() {
    parentBase.onceAgainInputNameFlag = true;
    handOverTo(parentBase.userEntryInputName)();
}

} // namespace grelo
