#pragma once

#include <vector>

#include "engine/io/json.h"
#include "game/bonuses/login_bonus_popup.h"

namespace grelo {

class FarmLoginBonusTotal;

/// The month's calendar of rewards, with a button that lays the total-days bonus over it.
class FarmLoginBonusCalendar final : public LoginBonusPopup {
public:
    /// Both belong to the host and outlive the calendar.
    FarmLoginBonusCalendar(std::vector<LoginBonusInfo>& loginBonusList, FarmLoginBonusTotal& total);

private:
    void InitView(const View& view) override;
    void addPeriod(const View& view, Vec2 calendarCorner);
    void addRewardPanels(const View& view);
    void setList(const View& area);
    void OnYes();

    void OnLoginBonusTotal();
    void getRequestLoginBonus(const Json& reply);
    const LoginBonusInfo* totalRecord() const;

    std::vector<LoginBonusInfo>& loginBonusList_;
    Handle<FarmLoginBonusTotal> total_;
};

} // namespace grelo
