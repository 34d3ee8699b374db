/*
 * Starts the registration scene: it plays the music, builds the backdrop and the five screens
 * under one GUI node, opens the agreement and asks the server for the two initial outfits. Each
 * screen gets a reference to this component, so they share the record held here and find one
 * another through its handles. The outfit request is sent once the agreement is open, and its
 * reply fills the outfits that later screens draw and send.
 */
#include "game/startup/entry/user_entry_base.h"

#include "engine/base/fault.h"
#include "engine/scene/random.h"
#include "game/core/text.h"
#include "game/net/command.h"
#include "game/startup/entry/user_entry_agreement.h"
#include "game/startup/entry/user_entry_birthday.h"
#include "game/startup/entry/user_entry_confirm.h"
#include "game/startup/entry/user_entry_input_name.h"
#include "game/startup/entry/user_entry_sex_select.h"
#include "game/ui/app_manager.h"
#include "game/ui/loading.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

// Gives the birthday screen a date to start from. The day is drawn from a span of 28, the length
// of the shortest February, so that it suits whichever month came up.
DateTime someBirthday() {
    constexpr int year = 1990;
    constexpr int daysOfEveryMonth = 28;
    const int month = 1 + dice().range(0, 12);
    return {year, month, 1 + dice().range(0, daysOfEveryMonth)};
}

} // namespace

void UserEntryBase::onStart() {
    appManager().changeSceneFarmBGIsActive("UserEntry");
    playBGM("marriage");
    birthDay = someBirthday();

    node().layer = LayerName::GUI;
    Node& GUI = node().addChild("GUI");
    View(GUI).picture("background", "window_019");
    // A screen's buttons copy these handles while its view is built, so all five are set before
    // the first screen opens.
    userEntryAgreement = GUI.spawn<UserEntryAgreement>("UserEntryAgreement", *this);
    userEntryInputName = GUI.spawn<UserEntryInputName>("UserEntryInputName", *this);
    userEntrySexSelect = GUI.spawn<UserEntrySexSelect>("UserEntrySexSelect", *this);
    userEntryBirthday = GUI.spawn<UserEntryBirthday>("UserEntryBirthday", *this);
    userEntryConfirm = GUI.spawn<UserEntryConfirm>("UserEntryConfirm", *this);

    CommonFunc::destroyLoadingView();
    userEntryAgreement->open();
    command("get_initial_avatar")
        .otherwise(T::_("UserEntryBase#282"), goTo("Title"))
        .send(bind(&UserEntryBase::getRequestInitAvatar));
}

void UserEntryBase::getRequestInitAvatar(const Json& reply) {
    const Json outfits = reply["equip"];
    // Registration must send one sex's outfit exactly as the server gave it, so a reply without both cannot lead on.
    require(outfits.isArray() && outfits.size() >= 2, "the reply lacks an outfit for each sex");
    // The first list is the man's and the next the woman's: [[1, 2], [3, 4]] gives him 1 and 2,
    // her 3 and 4.
    for (std::size_t i = 0; i < outfits.size(); ++i) {
        UserWearAvatar& outfit = i == 0 ? userWearMan : userWearWom;
        for (const Json& id : outfits.at(i)) outfit.itemIds.push_back(id.asInt());
    }
}

} // namespace grelo
