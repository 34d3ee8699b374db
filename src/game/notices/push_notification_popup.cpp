/*
 * Shows a switch for each kind of notification and saves the choices on closing. The sets hold the
 * ids that are switched off, so a switch is on when its id is absent. show fills two equal sets,
 * the switches change one of them, and OnEnd compares the two to see whether the server has to be
 * told. The switch for full AP lives apart in recoveryMax, because it is stored on the device.
 */
#include "game/notices/push_notification_popup.h"

#include "game/core/define_names.h"
#include "game/data/app_game_data.h"
#include "game/menu/setting_rows.h"
#include "game/net/command.h"
#include "game/ui/config_file_setting.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/kit/title_plate.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

using enum PushNotificationKind;

/// The kinds that the server sends, in the order of their rows.
std::vector<std::pair<PushNotificationKind, std::string>> pushKindList() {
    // The order here is free, as each row is tied to its kind by the enum's number. Those numbers
    // are what show receives and OnEnd sends, so a new enumerator must not shift the ones after
    // it: Board_Write is 10 merely by counting on from Present at 0. A kind left out here gets no
    // row, but if its id came in as switched off, it is sent back with the others.
    return {
        {Present, T::_("PushNotificationPopup#520", AppDefine::PRESENT_NAME())},
        {Propose, T::_("PushNotificationPopup#521")},
        {Proposal_Accept, T::_("PushNotificationPopup#522")},
        {Divorce, T::_("PushNotificationPopup#523")},
        {Friend_Propose, T::_("PushNotificationPopup#524")},
        {Friend_Marriage, T::_("PushNotificationPopup#525")},
        {Friend_Divorce, T::_("PushNotificationPopup#546")},
        {Board_Write, T::_("PushNotificationPopup#526")},
        {Couple_Chat_Write, T::_("PushNotificationPopup#531")},
        {Profile_Avatar_Good, T::_("PushNotificationPopup#532")},
        {Vote_Ranking_Yale, T::_("PushNotificationPopup#533")},
        {Vote_Ranking_SeriousYell, T::_("PushNotificationPopup#534")},
        {Friend_Request, T::_("PushNotificationPopup#535")},
        {MADE_FRIENDS, T::_("PushNotificationPopup#545")},
        {Zazazo_Entry, T::_("PushNotificationPopup#536")},
        {Board_Reply_Owner, T::_("PushNotificationPopup#528")},
        {Board_Reply_Target, T::_("PushNotificationPopup#529")},
        {Friend_Farm_water, T::_("PushNotificationPopup#538")},
        {Friend_Farm_Rid_Worm, T::_("PushNotificationPopup#539")},
        {Friend_Couple_Farm_water, T::_("PushNotificationPopup#540")},
        {Friend_Couple_Farm_Rid_Worm, T::_("PushNotificationPopup#541")},
        {Friend_Couple_Farm_plant, T::_("PushNotificationPopup#542")},
        {Friend_Couple_Farm_harvest, T::_("PushNotificationPopup#543")},
        {Present_Multiple_Present, T::_("PushNotificationPopup#MultiplePresent")},
        {Fountain_Tossed_Money, T::_("PushNotificationPopup#FountainTossedMoney")},
        {Fountain_Coin_Created, T::_("PushNotificationPopup#FountainCoinCreated")},
        {Fountain_Installed, T::_("PushNotificationPopup#FountainInstalled")},
        {Fountain_Makable_Coin, T::_("PushNotificationPopup#FountainMakableCoin")},
    };
}

} // namespace

PushNotificationPopup::PushNotificationPopup()
    : Popup(tallWindow(
          {.layer = LayerName::ShortMenu, .depth = 5, .curtain = Curtain::Clear, .entrance = Entrance::InPlace})) {}

void PushNotificationPopup::show(const std::vector<int>& settingIds) {
    // The set sorts the ids and drops duplicates, so the comparison in OnEnd does not depend on
    // how the list was ordered.
    notificationSettingList = {settingIds.begin(), settingIds.end()};
    // The device's own kind must go before the copy below is taken. Then it is neither sent to the
    // server nor seen as a change.
    notificationSettingList.erase(static_cast<int>(Local_Hp_Recover_Max));
    initNotificationSettingList = notificationSettingList;
    // Read afresh at each opening, so a switch changed earlier but not saved does not show up
    // again.
    recoveryMax = AppFunc::getGameData().m_localNotice.recoveryMax;
    open();
}

void PushNotificationPopup::InitView(const View& view) {
    view.add<TitlePlate>("title", T::_("PushNotificationPopup#322"), 62);
    // The list's window is given in fractions of the screen, and the page spans the screen's height.
    const Rect area = view.part({0.5f, 0.5468f}, {0.57576f / 0.59859f, 0.69258f});
    SettingRows rows(
        view.add<Scroller>("List", ScrollerStyle{.area = area, .background = "parts_052", .barOnCorners = true}),
        {.title = 0.04f, .control = 0.9f});
    for (const auto& [kind, text] : pushKindList()) {
        const int id = static_cast<int>(kind);
        // The negation turns the list of silenced kinds into switch positions: with the ids 3 and
        // 10, Divorce and Board_Write start off and the other rows start on.
        rows.toggle(fmt::format("kind{}", id), text, !notificationSettingList.contains(id),
                    bind(&PushNotificationPopup::OnSwitch, id));
    }
    rows.toggle("recoveryMax", T::_("PushNotificationPopup#548"), recoveryMax,
                bind(&PushNotificationPopup::OnRecoverySwitch));
    view.button("endBtn", "button_193_slim", bind(&PushNotificationPopup::OnEnd))
        .scaled(1.15f)
        .at(0.5f, 0.14f)
        .sound("back");
}

// Switching on removes the id and switching off adds it. Flipping a switch twice therefore
// restores the first set, and OnEnd sends nothing.
void PushNotificationPopup::OnSwitch(int id, bool on) {
    playSE("tap");
    if (on) {
        notificationSettingList.erase(id);
    } else {
        notificationSettingList.insert(id);
    }
}

void PushNotificationPopup::OnRecoverySwitch(bool on) {
    playSE("tap");
    recoveryMax = on;
}

void PushNotificationPopup::OnEnd() {
    // Shared by both ways out. Without a change it runs at once; with one it waits for the
    // server's reply, so the device's setting is stored after the ids have been accepted.
    const Action finish = bind([this] {
        saveLocalNotice();
        Hide();
    });
    if (notificationSettingList == initNotificationSettingList) return finish();
    // The whole set of silenced kinds is sent, not just the ones that changed.
    const std::vector<int> ids(notificationSettingList.begin(), notificationSettingList.end());
    command("user.set_notification", {{"ids", ids}})
        .otherwise(T::_("PushNotificationPopup#1159"), bind(&Popup::Hide))
        .send([finish](const Json&) { finish(); });
}

void PushNotificationPopup::saveLocalNotice() {
    bool& stored = AppFunc::getGameData().m_localNotice.recoveryMax;
    // The exchange stores the new value and returns the old one, so the file is written on a real
    // change alone. With true stored and the switch off, it returns true, which differs from
    // false, and the setting is saved.
    if (std::exchange(stored, recoveryMax) != recoveryMax) ConfigFileSetting::setLocalNotice();
}

} // namespace grelo
