/*
 * Draws a month of login rewards as a grid of days, with the period above it and panels for
 * today's and the next reward at its side. All of this is laid out once in InitView from the
 * inherited `login` record. The total-days button looks for its record in the host's list first
 * and asks the server only if none with rewards is there. The reply is written into that same
 * list, so later taps can do without a request.
 */
#include "game/bonuses/farm_login_bonus_calendar.h"

#include <algorithm>

#include "engine/base/fault.h"
#include "engine/scene/world.h"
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
// Enough for the longest month. The grid has 7 x 5 = 35 cells, and the last four are left out.
constexpr int placeCount = 31;
// Corner and size are fractions of the window, with the corner at the lower left.
constexpr Vec2 areaCorner{0.014f, 0.025f};
constexpr Vec2 areaSize{0.7218f, 0.79375f};
constexpr const char* smallDigits = "parts_enddays_num_";

// What sets the two side panels apart; addRewardPanel draws both in the same way. The corner is
// the panel's lower left, in fractions of the window.
struct RewardPanel {
    const char *name, *frame, *innerFrame, *heading;
    Vec2 corner;
};
constexpr RewardPanel todayPanel{"thisGetItem",
                                 "parts_today_reward_flame",
                                 "parts_today_reward_in_flame",
                                 "parts_today_reward_chara",
                                 {0.7385f, 0.6f}};
constexpr RewardPanel nextPanel{"nextGetItem",
                                "parts_tomorrow_reward_flame",
                                "parts_tomorrow_reward_in_flame",
                                "parts_tomorrow_reward_chara",
                                {0.7385f, 0.2078f}};

/// The notice box shows the calendar after the day's login, with headings of its own.
std::string headingOf(const RewardPanel& look) {
    // The suffix becomes part of the picture's name, so each heading needs a second picture whose
    // name ends in 02.
    return world().sceneName() == "Notice" ? std::string(look.heading) + "02" : look.heading;
}

/// The amount in digits, at the reward picture's lower right.
void addAmount(const View& place, const Widget& reward, int amount, float scale) {
    place.number("num", smallDigits).setInfo(amount).scaled(scale).on(reward, 0.8891f, 0.1881f, Anchor::MiddleRight);
}

void addRewardPanel(const View& view, const RewardPanel& look, const LoginBonusItemInfo* reward) {
    const View panel = view.group(look.name);
    const View inside = panel.picture("BG", look.frame).at(look.corner.x, look.corner.y, Anchor::LowerLeft).inside();
    inside.picture("frame", look.innerFrame).at(0.5f, 0.0416f, Anchor::LowerCenter);
    inside.picture("explain", headingOf(look)).at(0.5f, 0.7541f, Anchor::LowerCenter);
    // One side taken from the panel's height serves for both width and height, which keeps the
    // picture square.
    const float side = 0.7358f * inside.height();
    // Without a matching day the placeholder stands, with no amount.
    auto& picture = inside.picture("item", "item_m").sized(side, side).at(0.5f, 0.0708f, Anchor::LowerCenter);
    if (!reward) return;
    picture.setItemImageTexture("", reward->kind, reward->id, TextureSizeKind::S);
    addAmount(inside, picture, reward->num, 1.7f);
}

} // namespace

FarmLoginBonusCalendar::FarmLoginBonusCalendar(std::vector<LoginBonusInfo>& loginBonusList, FarmLoginBonusTotal& total)
    : LoginBonusPopup({.frame = "wnd_flame", .layer = LayerName::GUI, .entrance = Entrance::PopIn}),
      loginBonusList_(loginBonusList),
      total_(total) {}

void FarmLoginBonusCalendar::InitView(const View& view) {
    // part takes a centre, so half the size is added to the corner: the area's centre lies at
    // about (0.375, 0.422).
    const View area = view.group("List", view.part(areaCorner + areaSize / 2.0f, areaSize));
    // The grid's upper left corner, on which the month tab stands with its lower left.
    addPeriod(view, area.at(0, 1));
    view.picture("copy", "parts_177").at(0.425f, 0.105f);
    addRewardPanels(view);
    setList(area);
    // Given no sound of its own, because OnYes plays one only when the tap counts.
    auto& yes = view.button("yesBtn", "btn_roger", bind(&FarmLoginBonusCalendar::OnYes)).at(0.8556f, 0.1118f);
    yes.scaled(1.1f);
    auto& total = view.button("lbTotalBtn", "button_384", bind(&FarmLoginBonusCalendar::OnLoginBonusTotal))
                      .sound("tap")
                      .scaled(1.1f);
    total.on(yes).moved(-1.2f * total.width(), 0);
}

void FarmLoginBonusCalendar::addPeriod(const View& view, Vec2 calendarCorner) {
    const View tab =
        view.picture("titleMonthBG", "wnd_calendar_month_back").atPoint(calendarCorner, Anchor::LowerLeft).inside();
    // The tab names the month in which the period starts, while the label further down gives the
    // month and day of its end.
    tab.number("numberMonthTitle", "parts_month_num_")
        .setInfo(CommonFunc::setDateTime(login.stDttm).month())
        .at(0.411f, 0.4594f);
    tab.picture("titleMonthSign", "parts_month_char").at(0.7881f, 0.2882f);

    const View period = view.picture("periodBG", "parts_title_flame").at(0.2367f, 0.8234f, Anchor::LowerLeft).inside();
    period.picture("title", "parts_title_chara").at(0.0398f, 0.6274f, Anchor::MiddleLeft);
    const DateTime end = CommonFunc::setDateTime(login.edDttm);
    // A month of two digits pushes the words aside: its label is wider, and the digits stand where they always do.
    const View label =
        period.picture("periodExplain", end.month() >= 10 ? "parts_enddays_char_wide" : "parts_enddays_char")
            .at(0.5159f, 0.0392f, Anchor::LowerLeft)
            .inside();
    label.number("numberMonthPeriod", smallDigits).setInfo(end.month()).at(0.2873f, 0.5f);
    label.number("numberDayPeriod", smallDigits).setInfo(end.day()).at(0.5517f, 0.5f);
}

void FarmLoginBonusCalendar::addRewardPanels(const View& view) {
    const auto& days = login.lists;
    // thisItems only decides whether the panel appears; what it shows is looked up in the
    // calendar's days.
    if (!login.thisItems.empty()) {
        // Matched by the day's cond and not by its position in the list. If no day matches, the
        // null pointer leaves the placeholder picture.
        const auto today = std::ranges::find(days, login.step, &LoginBonusItemInfo::cond);
        addRewardPanel(view, todayPanel, today == days.end() ? nullptr : &*today);
    }
    if (!login.nextItems.empty()) {
        // Takes the first match in list order, so the days must be in rising order of cond: at
        // step 5, days 4, 5, 6 and 7 give 6.
        const auto next = std::ranges::find_if(days, [this](const auto& day) { return day.cond > login.step; });
        const ItemInfo& first = login.nextItems.front();
        // Used when the list has no later day, as on the last one. It is a local object, so the
        // pointer to it may be used only during the call below.
        const LoginBonusItemInfo fallback{.kind = first.kind, .id = first.id, .num = first.num};
        addRewardPanel(view, nextPanel, next == days.end() ? &fallback : &*next);
    }
}

void FarmLoginBonusCalendar::setList(const View& area) {
    // Two frames cover the four full rows and the three places of the fifth.
    area.frame("scrollSplitBG", "wnd_calendar_back", area.part({0.5f, 0.6f}, {1, 0.8f}));
    area.frame("scrollSplitBG2", "wnd_calendar_back", area.part({1.5f / 7, 0.1f}, {3.0f / 7, 0.2f}));
    const Vec2 size = 1.0f / Vec2(CALENDER_COUNT_X, CALENDER_COUNT_Y);
    for (int day = 0; day < placeCount; ++day) {
        // Rows count from the bottom, so day 0 lands at the top left. Day 9 is in column 2 and row
        // 4 - 1 = 3; its centre (2.5, 3.5) times the cell size gives about (0.357, 0.7).
        const Vec2 centre = Vec2(day % CALENDER_COUNT_X, CALENDER_COUNT_Y - 1 - day / CALENDER_COUNT_X) + 0.5f;
        const View cell = area.group("day", area.part(centre * size, size));
        const float side = 0.95f * cell.height();
        // A place beyond the end of the list gets the grey frame and no reward, as happens in
        // shorter months.
        const bool hasReward = day < std::ssize(login.lists);
        cell.frame("frame", hasReward ? "parts_bay_flame_normal" : "parts_bay_flame_gray");
        const Widget* reward =
            hasReward ? &addReward(cell, at(login.lists, day).kind, at(login.lists, day).id, side) : nullptr;
        // The index starts at 0 while step counts days: step 3 stamps places 0, 1 and 2.
        if (day < login.step) cell.picture("stamp", "parts_bay_stamp").sized(Vec2(side));
        // Over the stamp, so that a received day still reads.
        if (reward) addAmount(cell, *reward, at(login.lists, day).num, 1.1f);
    }
}

void FarmLoginBonusCalendar::OnYes() {
    // Taps during the pop-up's animation are ignored, without a sound.
    if (isAnime()) return;
    playSE("tap");
    Hide();
}

void FarmLoginBonusCalendar::OnLoginBonusTotal() {
    // A record without rewards counts as missing here and is asked for again.
    if (const LoginBonusInfo* record = totalRecord(); record && !record->lists.empty()) return total_->show(*record);
    // Any failure shows the message and is given the way to the Title scene.
    command("user.get_login_bonus", {{"type", LoginBonusInfo::totalDays}})
        .otherwise(T::_("FarmLoginBonusCalendar#1274"), goTo("Title"))
        .send(bind(&FarmLoginBonusCalendar::getRequestLoginBonus));
}

void FarmLoginBonusCalendar::getRequestLoginBonus(const Json& reply) {
    const Json records = reply["login_bonus_info"];
    if (!records) return;
    // The old records go before the reply is read in, because totalRecord returns the first match
    // and could otherwise find an outdated one. Both calls alter the vector, so a pointer taken
    // from it earlier must not be used afterwards.
    std::erase_if(loginBonusList_, [](const LoginBonusInfo& old) { return old.type == LoginBonusInfo::totalDays; });
    setLoginBonusInfo(loginBonusList_, records);
    // Unlike the check on the button, this accepts a record with no rewards, which the total-days
    // window can draw; the error is for a reply with no such record.
    if (const LoginBonusInfo* record = totalRecord()) return total_->show(*record);
    showError(T::_("FarmLoginBonusCalendar#1372"));
}

// The result points into loginBonusList_ and holds only until that list changes; null means there
// is no total-days record.
const LoginBonusInfo* FarmLoginBonusCalendar::totalRecord() const {
    const auto found = std::ranges::find(loginBonusList_, LoginBonusInfo::totalDays, &LoginBonusInfo::type);
    return found == loginBonusList_.end() ? nullptr : &*found;
}

} // namespace grelo
