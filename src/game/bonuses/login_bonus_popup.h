#pragma once

#include "game/data/records/bonuses.h"
#include "game/ui/kit/popup.h"

namespace grelo {

/// What the three login bonuses share: the record, the reward cell, and the stamp that falls on today's reward.
class LoginBonusPopup : public Popup {
public:
    /// Opens it, with the sound of a present.
    void show(LoginBonusInfo record);

protected:
    using Popup::Popup;

    /// The side of a received day's stamp, in its picture and in its animation.
    static constexpr float stampSide = 130;

    /// The reward's picture, filling a square of that side around the middle of `cell`.
    static GUI3DTextureBase& addReward(const View& cell, ItemKind kind, int id, float side);
    /// The mark of a reward received on an earlier day, of that side, on the reward.
    static void addStamp(const View& cell, std::string_view picture, const Widget& reward, float side);
    /// Once the window has arrived, a stamp of that side is pressed onto this reward.
    void stampOnArrival(Widget& reward, float side) {
        today_ = reward;
        todaySide_ = side;
    }

    LoginBonusInfo login;

private:
    void onOpened() override;

    Handle<Widget> today_;
    float todaySide_ = 0;
};

/// Fills the campaign text's places for this login's rewards ("__TI__") and the next one's ("__NI__") with the first
/// reward of each, through the key that tells of more where there are more.
void fillRewardTexts(LoginBonusInfo& record, const char* thisMoreKey, const char* nextMoreKey);

} // namespace grelo
