#include "game/bonuses/farm_login_bonus_calendar.h"

#include <algorithm>

#include "engine/base/fault.h"
#include "game/bonuses/farm_login_bonus_steps.h"
#include "game/core/dates.h"
#include "game/core/text.h"
#include "game/net/command.h"
#include "game/ui/messages.h"
#include "game/ui/sound_player.h"
#include "game/ui/widgets/number_font_texture.h"

namespace grelo {
namespace {

constexpr int CALENDER_COUNT_X = 7;
constexpr int CALENDER_COUNT_Y = 5;
constexpr int placeCount = 31;
constexpr Vec2 areaCorner{0.014f, 0.025f};
constexpr Vec2 areaSize{0.7218f, 0.79375f};
constexpr const char* smallDigits = "parts_enddays_num_";

struct RewardPanel {
    const char *name, *frame, *innerFrame, *heading;
    float y;
};
constexpr RewardPanel todayPanel{"thisGetItem", "parts_today_reward_flame", "parts_today_reward_in_flame",
                                 "parts_today_reward_chara", 0.785f};
constexpr RewardPanel nextPanel{"nextGetItem", "parts_tomorrow_reward_flame", "parts_tomorrow_reward_in_flame",
                                "parts_tomorrow_reward_chara", 0.395f};

/// Returns the inner frame, where the reward goes.
View addPanel(const View& view, const RewardPanel& look) {
    const View panel = view.group(look.name, view.part({0.862f, look.y}, {0.23f, 0.37f}));
    panel.frame("BG", look.frame);
    panel.picture("explain", look.heading).at(0.5f, 0.87f);
    const View inner = panel.within(panel.part({0.5f, 0.405f}, {0.88f, 0.69f}));
    inner.frame("frame", look.innerFrame);
    return inner;
}

void addAmount(const View& cell, int amount, float scale) {
    cell.number("num", smallDigits).setInfo(amount).scaled(scale).at(0.94f, 0.07f, Anchor::LowerRight);
}

} // namespace

FarmLoginBonusCalendar::FarmLoginBonusCalendar(std::vector<LoginBonusInfo>& loginBonusList, FarmLoginBonusTotal& total)
    : LoginBonusPopup({.frame = "wnd_flame", .layer = LayerName::GUI, .entrance = Entrance::PopIn}),
      loginBonusList_(loginBonusList),
      total_(total) {}

void FarmLoginBonusCalendar::InitView(const View& view) {
    const View area = view.group("List", view.part(areaCorner + areaSize / 2.0f, areaSize));
    addPeriod(view, area.at(0, 1));
    view.picture("copy", "parts_177").at(0.445f, 0.1f);
    addRewardPanels(view);
    setList(area);
    view.button("lbTotalBtn", "button_384", bind(&FarmLoginBonusCalendar::OnLoginBonusTotal))
        .at(0.67f, 0.1f)
        .sound("tap");
    view.button("yesBtn", "btn_roger", bind(&FarmLoginBonusCalendar::OnYes)).at(0.862f, 0.1f);
}

void FarmLoginBonusCalendar::addPeriod(const View& view, Vec2 calendarCorner) {
    const View tab = view.picture("titleMonthBG", "wnd_calendar_month_back")
                         .atPoint(calendarCorner + Vec2(2, 6), Anchor::LowerLeft)
                         .inside();
    tab.number("numberMonthTitle", "parts_month_num_")
        .setInfo(CommonFunc::setDateTime(login.stDttm).month())
        .at(0.411f, 0.5f);
    tab.picture("titleMonthSign", "parts_month_char").at(0.76f, 0.4f);

    const View period = view.picture("periodBG", "parts_title_flame")
                            .atPoint(calendarCorner + Vec2(210, 6), Anchor::LowerLeft)
                            .inside();
    period.picture("title", "parts_title_chara").at(0.04f, 0.52f, Anchor::MiddleLeft);
    const View label =
        period.picture("periodExplain", "parts_enddays_char").at(0.97f, 0.42f, Anchor::MiddleRight).inside();
    const DateTime end = CommonFunc::setDateTime(login.edDttm);
    label.number("numberMonthPeriod", smallDigits).setInfo(end.month()).at(0.2873f, 0.5f);
    label.number("numberDayPeriod", smallDigits).setInfo(end.day()).at(0.5517f, 0.5f);
}

void FarmLoginBonusCalendar::addRewardPanels(const View& view) {
    const auto fill = [](const View& panel, const auto& reward) {
        addReward(panel, reward.kind, reward.id, 0.85f * panel.height());
        addAmount(panel, reward.num, 1.4f);
    };
    const auto& days = login.lists;
    if (!login.thisItems.empty()) {
        const View panel = addPanel(view, todayPanel);
        const auto today = std::ranges::find(days, login.step, &LoginBonusItemInfo::cond);
        if (today != days.end()) fill(panel, *today);
    }
    if (!login.nextItems.empty()) {
        const View panel = addPanel(view, nextPanel);
        const auto next = std::ranges::find_if(days, [this](const auto& day) { return day.cond > login.step; });
        next != days.end() ? fill(panel, *next) : fill(panel, login.nextItems.front());
    }
}

void FarmLoginBonusCalendar::setList(const View& area) {
    const Vec2 size = 1.0f / Vec2(CALENDER_COUNT_X, CALENDER_COUNT_Y);
    for (int day = 0; day < placeCount; ++day) {
        const Vec2 centre = Vec2(day % CALENDER_COUNT_X, CALENDER_COUNT_Y - 1 - day / CALENDER_COUNT_X) + 0.5f;
        const View cell = area.group("day", area.part(centre * size, size));
        const float side = 0.78f * cell.height();
        const bool hasReward = day < std::ssize(login.lists);
        cell.frame("back", "wnd_calendar_back");
        cell.frame("frame", hasReward ? "parts_bay_flame_normal" : "parts_bay_flame_gray");
        if (hasReward) addReward(cell, at(login.lists, day).kind, at(login.lists, day).id, side);
        if (day < login.step) cell.picture("stamp", "parts_bay_stamp").sized(Vec2(0.9f * cell.height()));
        if (hasReward) addAmount(cell, at(login.lists, day).num, 1);
    }
}

void FarmLoginBonusCalendar::OnYes() {
    if (isAnime()) return;
    playSE("tap");
    Hide();
}

void FarmLoginBonusCalendar::OnLoginBonusTotal() {
    if (const LoginBonusInfo* record = totalRecord(); record && !record->lists.empty()) return total_->show(*record);
    command("user.get_login_bonus", {{"type", LoginBonusInfo::totalDays}})
        .otherwise(T::_("FarmLoginBonusCalendar#1274"), goTo("Title"))
        .send(bind(&FarmLoginBonusCalendar::getRequestLoginBonus));
}

void FarmLoginBonusCalendar::getRequestLoginBonus(const Json& reply) {
    const Json records = reply["login_bonus_info"];
    if (!records) return;
    std::erase_if(loginBonusList_, [](const LoginBonusInfo& old) { return old.type == LoginBonusInfo::totalDays; });
    setLoginBonusInfo(loginBonusList_, records);
    if (const LoginBonusInfo* record = totalRecord()) return total_->show(*record);
    showError(T::_("FarmLoginBonusCalendar#1372"));
}

const LoginBonusInfo* FarmLoginBonusCalendar::totalRecord() const {
    const auto found = std::ranges::find(loginBonusList_, LoginBonusInfo::totalDays, &LoginBonusInfo::type);
    return found == loginBonusList_.end() ? nullptr : &*found;
}

} // namespace grelo
