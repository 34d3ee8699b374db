#pragma once

#include <set>
#include <vector>

#include "game/ui/kit/popup.h"

namespace grelo {

enum class PushNotificationKind {
    Present,
    Propose,
    Proposal_Accept,
    Divorce,
    Friend_Propose,
    Friend_Marriage,
    Friend_Farm_water,
    Friend_Farm_Rid_Worm,
    Friend_Couple_Farm_water,
    Friend_Couple_Farm_Rid_Worm,
    Board_Write,
    Couple_Chat_Write = 15,
    Profile_Avatar_Good = 20,
    Vote_Ranking_Yale = 30,
    Vote_Ranking_SeriousYell,
    Friend_Request = 40,
    Zazazo_Entry = 50,
    Board_Reply_Owner = 60,
    Board_Reply_Target = 70,
    MADE_FRIENDS = 90,
    Friend_Divorce,
    Friend_Couple_Farm_plant = 100,
    Friend_Couple_Farm_harvest,
    Present_Multiple_Present = 111,
    Fountain_Tossed_Money = 200,
    Fountain_Coin_Created,
    Fountain_Installed,
    Fountain_Makable_Coin,
    Local_Hp_Recover_Max = 10000,
};

/// A switch for each kind of notification. Closing saves them: on the server, and the one for full AP on the device.
class PushNotificationPopup final : public Popup {
public:
    PushNotificationPopup();

    /// Opens it, given the kinds that are switched off.
    void show(const std::vector<int>& settingIds);

private:
    void InitView(const View& view) override;
    void OnSwitch(int id, bool on);
    void OnRecoverySwitch(bool on);
    void OnEnd();
    void saveLocalNotice();

    std::set<int> initNotificationSettingList;
    std::set<int> notificationSettingList;
    bool recoveryMax = true;
};

} // namespace grelo
