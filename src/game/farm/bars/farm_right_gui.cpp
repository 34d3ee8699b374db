/*
 * Builds the column of icons, decides which of them show on this farm and runs what their pushes
 * start. `InitView` makes the icons on each build and `refresh` shows or hides them by farm kind
 * and player state, so icons that share a row need conditions that do not hold together. The two
 * favourite buttons are apart from this: `setFavoriteFarmIcon` handles them, at the build and
 * after a successful request. Pushes open a popup, lead to another screen or send a command whose
 * reply comes back to a method here.
 */
#include "game/farm/bars/farm_right_gui.h"

#include "game/core/text.h"
#include "game/core/tunables.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/farm/actions/action_menu_friend_list.h"
#include "game/farm/bars/weather_forecast.h"
#include "game/farm/controller/main_farm_base.h"
#include "game/levels/status_divide.h"
#include "game/net/command.h"
#include "game/tutorial/pinned_quest.h"
#include "game/ui/destinations.h"
#include "game/ui/messages.h"

namespace grelo {
namespace {

constexpr float slideDistance = 120;
/// In fractions of the design rectangle.
constexpr std::array rows{0.8f, 0.65f, 0.49f, 0.34f};
constexpr float harvestRow = 0.24f;

using AppFunc::player;

bool isOwner(const MainFarmBase& farm) {
    return farm.userData.id == player().id;
}

/// Tenths of a percent as "1.5%".
std::string percent(int tenths) {
    // The cast keeps the decimal: 15 gives 1.5, where integer division would give 1.
    return formatText("{0}%", static_cast<float>(tenths) / 10);
}

// Registering and unregistering send the same two arguments, so both go through here; `couple`
// tells a couple farm from a single user's.
Command favoriteCommand(const char* api, const MainFarmBase& farm) {
    return command(api, {{"ouid", farm.userData.id}, {"couple", farm.kind() == FarmType::Couple}});
}

void goHome() {
    AppFunc::getGameData().m_homeKind = HomeKind::Profile;
    goToOwnFarm(FarmType::Single);
}

} // namespace

// `pinnedQuest` sits on the bar's own node, not on a child, so it outlives the rebuild in `Rise`,
// which destroys the children.
FarmRightGUI::FarmRightGUI(MainFarmBase& farm)
    : FarmBar(farm, {slideDistance, 0}), pinnedQuest(node().add<PinnedQuest>(farm)) {}

void FarmRightGUI::InitView(const View& view) {
    // The notice button stands against the screen's right edge, and the column on its centre.
    notice = barButton(view, "notice", "button_106", goToNotices).at(1, rows[1], Anchor::MiddleRight);
    // The centre of the notice button as a fraction of the view: with the box starting at -480, a
    // width of 960 and a centre at 420, it is 0.9375.
    const float column = (notice->bounds().centre().x - view.box().x) / view.width();
    const auto icon = [&](std::string name, std::string_view picture, std::size_t row, Action action) {
        return Handle(barButton(view, std::move(name), picture, std::move(action)).at(column, rows[row]));
    };
    // Weather shares row 0 with the favourite buttons, which show only on visits, and the notice
    // shares row 1 with the couple log, which shows only on the player's own couple farm.
    weather = icon("weather", "icon_012_0", 0, bind(&FarmRightGUI::OnWeather));
    noticeNewIcon = notice->inside().picture("noticeNewIcon", "icon_014").at(0.1f, 0.7f);
    bonus = icon("bonus", "button_107", 2, bind(&FarmRightGUI::openStatusDivide));
    friendList = icon("friendList", "icon_frd_001", 3, bind(&FarmRightGUI::openVisitList));

    coupleLog = icon("coupleLog", "button_331", 1, [] { goToCoupleRoom(LivingKind::Log); });
    auto& levelBase = coupleLog->inside().picture("coupleLevelBase", "couple_level_base").at(0.08f, 0.8f);
    coupleLevelText = levelBase.inside().text("coupleLevelText", "", 38).at(0.68f, 0.52f).outlined().fitted(32);

    // Each picture shows the present state, so the button that registers looks unregistered.
    const Action onFavorite = bind(&FarmRightGUI::OnFavorite);
    farmFavoriteRegisterBtn = icon("farmFavoriteRegisterBtn", "button_favorite_farm_unregister_0", 0, onFavorite);
    farmFavoriteUnRegisterBtn = icon("farmFavoriteUnRegisterBtn", "button_favorite_farm_register_0", 0, onFavorite);
    // `refresh` leaves these two alone, so their first state is set here.
    setFavoriteFarmIcon();

    harvestUp_ = view.group("harvestUp");

    const FarmType kind = parentFarm.kind();
    const bool isHome = kind == FarmType::Single || (kind == FarmType::Couple && isOwner(parentFarm));
    // Only the pinned quest is left to build, so during the tutorial or on a visit the build ends
    // here.
    if (!isHome || player().getTutorialFlg()) return;
    const Action onPin = bindTo(pinnedQuest, &PinnedQuest::OnPush);
    pinnedQuest.InitView(view, barButton(view, "questPriority", "button_443", onPin).at(0.885f, rows[0]));
}

void FarmRightGUI::refresh() {
    const bool isSingle = parentFarm.kind() == FarmType::Single;
    const bool isOwnCouple = parentFarm.kind() == FarmType::Couple && isOwner(parentFarm);
    weather->show(isSingle || isOwnCouple);
    changeWeatherIcon(parentFarm.getWeatherEnum());
    notice->show(isSingle);
    noticeNewIcon->show(parentFarm.noticeYet >= 0 || player().unreadNotice);
    bonus->show(isSingle && player().statusPt > 0);
    coupleLog->show(isOwnCouple);
    coupleLevelText->ChangeText(std::to_string(parentFarm.farmOwnerCouple.level));
    friendList->show(!player().getTutorialFlg());
    showHarvestUp(isSingle || isOwnCouple);
}

void FarmRightGUI::changeWeatherIcon(WeatherEnum kind) {
    if (weather) weather->changeFaces(weatherPicture(kind));
}

void FarmRightGUI::setFavoriteFarmIcon() {
    if (!farmFavoriteRegisterBtn) return;
    const FarmType kind = parentFarm.kind();
    const bool isVisit = kind == FarmType::Friend || (kind == FarmType::Couple && !isOwner(parentFarm));
    farmFavoriteRegisterBtn->show(isVisit && !parentFarm.isFavoriteFarm);
    farmFavoriteUnRegisterBtn->show(isVisit && parentFarm.isFavoriteFarm);
}

// Adds three rates in tenths of a percent: 10, 5 and two items at 5 each make 25, shown as 2.5%UP
// outside a time window; -25 shows as -2.5%DOWN, with both sign and word. The group is emptied
// first, so a sum of zero leaves no plate from an earlier refresh.
void FarmRightGUI::showHarvestUp(bool isHome) {
    harvestUp_.clear();
    const AppUserData& user = AppFunc::getUserData();
    const int rate = user.m_harvestUpRate + user.m_eventHarvestUpRate +
                     player().URItemNum * AppDefine::tunables().HARVRST_UP_RATE_UR;
    if (rate == 0) return;

    auto& plate = harvestUp_.picture("objectHarvestUpBase", "parts_095").blocking();
    plate.at(1, harvestRow, Anchor::MiddleRight);
    const HarvestAmountUpTimeInfo& window = AppFunc::getGameData().m_harvestAmountUpTimeInfo;
    // An id below 0 means no window, and a window counts only on the player's own farms.
    const bool inWindow = isHome && window.id >= 0 && window.noticeId >= 0;
    if (inWindow) plate.sized(1.4f * plate.width(), plate.height());

    const View inside = plate.inside();
    auto& text = inside.text("objectHarvestUpText", percent(rate), 42).bold();
    // The two texts meet near the middle of the widened plate, the usual rate ending at 0.49 and
    // the extra one starting at 0.5. Only the extra one carries the word, such as 2.5% beside
    // +3.5%UP.
    if (inWindow) {
        text.at(0.49f, 0.5f, Anchor::MiddleRight).fitted(0.28f * inside.width());
        auto& extra = inside.text("objectHarvestUpTimeText", "+" + percent(window.effect) + "UP", 42).bold();
        extra.at(0.5f, 0.5f, Anchor::MiddleLeft).colored(Palette::red).fitted(0.44f * inside.width());
    } else {
        text.at(0.6f, 0.5f).fitted(0.62f * inside.width()).ChangeText(percent(rate) + (rate < 0 ? "DOWN" : "UP"));
    }
}

void FarmRightGUI::OnWeather() {
    // Covered before the request leaves; on success the forecast opens over the covered farm, and
    // on failure the message leads to MainFarm.
    parentFarm.cover();
    command("weather.forecast")
        .otherwise(T::_("FarmRightGUI#1458"), goTo("MainFarm"))
        .send(bind(&FarmRightGUI::getRequestWeatherForecast));
}

void FarmRightGUI::getRequestWeatherForecast(const Json& reply) {
    const std::string today = reply["today"].asText("1970-01-01");
    std::vector<WeatherForecastInfo> list;
    // Every entry carries the same `today`, so only its place in the list tells the days apart.
    for (const Json& day : reply["weather"]) list.push_back({today, day.asEnum(WeatherEnum::None)});

    WeatherForecast& forecast = *parentFarm.weatherForecast;
    forecast.setActive(true);
    forecast.setInfo(list, static_cast<bool>(reply["quest"]));
    forecast.Rise();
}

void FarmRightGUI::openStatusDivide() {
    parentFarm.cover();
    parentFarm.statusDivide->open();
    parentFarm.statusDivide->afterClose = bind([this] {
        parentFarm.uncover();
        parentFarm.reload();
    });
}

void FarmRightGUI::openVisitList() {
    parentFarm.actMenuFriendList->openOverFarm();
}

void FarmRightGUI::OnFavorite() {
    parentFarm.isFavoriteFarm ? unregisterFavorite() : registerFavorite();
}

// A refusal shows the text for its code, and only code 1 adds a way home of its own.
// `afterRefusal` takes the bar down here, while in `unregisterFavorite` it leads home.
void FarmRightGUI::registerFavorite() {
    favoriteCommand("farm.register", parentFarm)
        .refusal(1, T::_("FarmRightGUI#notFind"), goHome)
        .refusal(2, T::_("FarmRightGUI#Registered"))
        .refusal(3, T::_("FarmRightGUI#cannotRegister"))
        .refusal(4, T::_("FarmRightGUI#coupleNotFind"))
        .refusal(5, T::_("FarmRightGUI#limitError"))
        .otherwise(T::_("FarmRightGUI#registerError"))
        .afterRefusal(bind([this] { Hide(); }))
        .send(bind([this] { favoriteChanged(true); }));
}

void FarmRightGUI::unregisterFavorite() {
    favoriteCommand("farm.unregister", parentFarm)
        .refusal(1, T::_("FarmRightGUI#notFind"))
        .refusal(2, T::_("FarmRightGUI#notRegister"))
        .refusal(3, T::_("FarmRightGUI#cannotRegister"))
        .refusal(4, T::_("FarmRightGUI#coupleNotFind"))
        .otherwise(T::_("FarmRightGUI#unRegisterError"))
        .afterRefusal(goHome)
        .send(bind([this] { favoriteChanged(false); }));
}

void FarmRightGUI::favoriteChanged(bool isFavorite) {
    showMessage(isFavorite ? T::_("FarmRightGUI#favoriteRegister") : T::_("FarmRightGUI#favoriteUnRegister"));
    // The flag changes only once the request has succeeded, and before the icons are set, as they
    // are chosen from it.
    parentFarm.isFavoriteFarm = isFavorite;
    setFavoriteFarmIcon();
}

} // namespace grelo
